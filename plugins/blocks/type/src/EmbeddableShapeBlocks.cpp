#include "Weft/Blocks/EmbeddableShapeBlocks.h"
#include "Weft/Blocks/BlockLog.h"

#include "Weft/Core/Weft.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

void setCountRange(const Core::RangeProperty<int>& property, int minimum, int value, int step)
{
    property.setMinimum(minimum);
    property.setMaximum(std::numeric_limits<int>::max());
    property.setStep(step);
    property.set(value);
}

// "<block address><what>", the address in the stream's pointer form.
void logAtAddress(const Core::Filter* block, const char* what)
{
    Core::Weft::log().error() << static_cast<const void*>(block) << what;
}

} // namespace

EmbeddableCountBlock::EmbeddableCountBlock(const std::string& name)
    : Filter(name, true), _in("data", this), _out("data", this)
{
    _out.data().setZero(1, 1);
}

void EmbeddableCountBlock::processData()
{
    if (!_in.forceUpdateNewData())
        return;
    _out.data()(0, 0) = count(_in.data(true));
    _out.flush(_in.getWhen());
}

BlockSize::BlockSize(const std::string& name) : EmbeddableCountBlock(name) {}

double BlockSize::count(const CvxMatrixXd& value) const
{
    return static_cast<double>(value.size());
}

BlockRows::BlockRows(const std::string& name) : EmbeddableCountBlock(name) {}

double BlockRows::count(const CvxMatrixXd& value) const
{
    return static_cast<double>(value.rows());
}

BlockCols::BlockCols(const std::string& name) : EmbeddableCountBlock(name) {}

double BlockCols::count(const CvxMatrixXd& value) const
{
    return static_cast<double>(value.cols());
}

BlockIdentity::BlockIdentity(const std::string& name)
    : Filter(name, true), _in("data", this), _out("data", this)
{
}

void BlockIdentity::processData()
{
    if (!_in.forceUpdateNewData())
        return;
    _out.data() = _in.data(true);
    _out.flush(_in.getWhen());
}

EmbeddableSliceBlock::EmbeddableSliceBlock(const std::string& name, bool columns)
    : Filter(name, true), _out("out", this), _in("in", this), _index("index", &properties()),
      _count("count", &properties()), _columns(columns)
{
    setCountRange(_index, 0, 0, 1);
    setCountRange(_count, 1, 1, 1);
}

void EmbeddableSliceBlock::processData()
{
    if (!_in.forceUpdateNewData())
        return;
    const CvxMatrixXd& value = _in.data(true);
    const std::int64_t index = _index.get();
    const std::int64_t count = _count.get();
    if (index + count > (_columns ? value.cols() : value.rows()))
    {
        logAtAddress(this, "out-of-range indexes");
        return;
    }
    if (_columns)
        _out.data() = value.middleCols(index, count);
    else
        _out.data() = value.middleRows(index, count);
    _out.flush(_in.getWhen());
}

BlockColSlice::BlockColSlice(const std::string& name) : EmbeddableSliceBlock(name, true) {}

BlockRowSlice::BlockRowSlice(const std::string& name) : EmbeddableSliceBlock(name, false) {}

EmbeddableConcatBlock::EmbeddableConcatBlock(const std::string& name, bool horizontal)
    : Filter(name, true), _out("data", this), _data1("data1", this), _data2("data2", this),
      _horizontal(horizontal)
{
}

void EmbeddableConcatBlock::processData()
{
    if (!_data1.forceUpdateNewData() || !_data2.forceUpdateNewData())
        return;
    const CvxMatrixXd& a = _data1.data(true);
    const CvxMatrixXd& b = _data2.data(true);
    if (_horizontal ? a.rows() != b.rows() : a.cols() != b.cols())
    {
        logAtAddress(this, "wrong dimensions about data#1 and data#2");
        return;
    }
    CvxMatrixXd& out = _out.data();
    if (_horizontal)
    {
        out.resize(a.rows(), a.cols() + b.cols());
        out << a, b;
    }
    else
    {
        out.resize(a.rows() + b.rows(), a.cols());
        out << a, b;
    }
    _out.flush(_data1.getWhen());
}

BlockHConcat::BlockHConcat(const std::string& name) : EmbeddableConcatBlock(name, true) {}

BlockVConcat::BlockVConcat(const std::string& name) : EmbeddableConcatBlock(name, false) {}

BlockReshape::BlockReshape(const std::string& name)
    : Filter(name, true), _in("data", this), _out("data", this), _rows("rows", &properties()),
      _cols("cols", &properties())
{
    setCountRange(_rows, 1, 1, 0);
    setCountRange(_cols, 1, 1, 0);
}

void BlockReshape::processData()
{
    if (!_in.forceUpdateNewData())
        return;
    const CvxMatrixXd& value = _in.data(true);
    const std::int64_t rows = _rows.get();
    const std::int64_t cols = _cols.get();
    if (rows * cols != value.size())
    {
        logBlockError(*this, "wrong dimensions on input 'data' (expected size " +
                                 std::to_string(rows * cols) + ")");
        return;
    }
    CvxMatrixXd& out = _out.data();
    out.resize(rows, cols);
    std::copy(value.data(), value.data() + value.size(), out.data());
    _out.flush(_in.getWhen());
}

} // namespace Blocks
} // namespace Weft
