#include "Weft/Blocks/Lua/FilterLuaArray.h"

#include "Weft/Blocks/Lua/FilterLuaNumber.h"
#include "Weft/Blocks/Lua/MatrixObjects.h"

#include <Eigen/Core>

#include <algorithm>

#include <memory>

namespace Weft
{
namespace Blocks
{
namespace Lua
{

namespace
{

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Window = Eigen::Map<const RowMajor, Eigen::Unaligned, Eigen::OuterStride<>>;

} // namespace

FilterLuaArray::FilterLuaArray(const std::string& name) : FilterLuaTyped(name)
{
    setPinCounts(1, 1);
    _matrixType = MatrixObjects::open(state());
}

FilterLuaArray::~FilterLuaArray()
{
    removePins();
}

void FilterLuaArray::pushValue(const CvxMatrixXd& value)
{
    auto copy = std::make_unique<Util::Matrix::Matrix>(static_cast<int>(value.rows()),
                                                       static_cast<int>(value.cols()));
    if (copy->size() > 0)
        std::copy(value.data(), value.data() + value.size(), copy->data());
    _uncountedBytes += static_cast<std::size_t>(value.size()) * sizeof(double);
    MatrixObjects::pushOwned(state(), copy.release(), _matrixType);
}

bool FilterLuaArray::pullValue(int index, CvxMatrixXd& target)
{
    if (const Util::Matrix::Matrix* matrix = MatrixObjects::toMatrix(state(), index, _matrixType))
    {
        if (matrix->size() <= 0)
            return false;
        target = Window(matrix->data(), matrix->rows(), matrix->cols(),
                        Eigen::OuterStride<>(matrix->rowStride()));
        return true;
    }
    return pullNumber(state(), index, target);
}

void FilterLuaArray::pullOutputs(double time)
{
    FilterLuaTyped::pullOutputs(time);
    // Lua's collector sees only the small objects, not the matrices they
    // hold: tell it of the copies, or old inputs pile up between its cycles.
    const std::size_t kilobytes = _uncountedBytes >> 10;
    if (kilobytes == 0)
        return;
    _uncountedBytes -= kilobytes << 10;
    lua_gc(state(), LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(kilobytes, 1 << 20)));
}

} // namespace Lua
} // namespace Blocks
} // namespace Weft
