/*
 * Picks parts out of a matrix: a run of whole rows or columns, a rectangle, the elements under a
 * mask, or the positions of non-zero elements. Runs and rectangles are clipped to the input in
 * 64-bit arithmetic and can be counted from the far edge. The mask and position blocks count their
 * matches first, size the output to fit, then fill it in storage order.
 */
#include "Weft/Blocks/Selection.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

// The limits go in before the value, so the value meets its final range when it is set.
void setRange(const Core::RangeProperty<int>& property, int minimum, int maximum, int value)
{
    property.setMinimum(minimum);
    property.setMaximum(maximum);
    property.setStep(1);
    property.set(value);
}

// Not equal to 0.0: NaN counts as non-zero.
bool isNonZero(double value)
{
    return value != 0.0;
}

} // namespace

// One implementation serves both directions: _selectRows picks the axis, and the names label the
// pins and properties.
SelectRunBlock::SelectRunBlock(const std::string& name, const Names& names)
    : Filter(name, true), _selectRows(names.rows), _selected(names.output, this),
      _array("array", this), _start(names.start, &properties()), _count("count", &properties()),
      _fromStart(names.fromStart, &properties())
{
    setRange(_start, 0, 2147483647, 0);
    setRange(_count, 1, 2147483647, 1);
    _fromStart.set(true);
}

void SelectRunBlock::processData()
{
    if (!_array.updateData())
        return;
    const CvxMatrixXd& value = _array.data(true);
    // 64-bit: start and count may both be the largest int.
    const long long start = _start.get();
    long long count = _count.get();
    const bool fromStart = _fromStart.get();
    const long long size = _selectRows ? value.rows() : value.cols();
    // A start beyond the last line sends nothing. It also keeps size - start at 1 or more for the
    // clipping below.
    if (start >= size)
        return;
    count = std::min(count, size - start);
    const long long first = fromStart ? start : size - start - count;
    if (_selectRows)
        _selected.data() = value.middleRows(first, count);
    else
        _selected.data() = value.middleCols(first, count);
    _selected.flush(_array.getWhen());
}

FilterSelectCol::FilterSelectCol(const std::string& name)
    : SelectRunBlock(name, {"selectedCol", "col", "fromLeft", false})
{
}

FilterSelectRow::FilterSelectRow(const std::string& name)
    : SelectRunBlock(name, {"selectedRow", "row", "fromTop", true})
{
}

FilterSelectData::FilterSelectData(const std::string& name)
    : Filter(name, true), _selectedData("selectedData", this), _array("array", this),
      _rowMin("rowMin", &properties()), _rowMax("rowMax", &properties()),
      _colMin("colMin", &properties()), _colMax("colMax", &properties()),
      _zeroFill("zeroFill", &properties()), _fromTop("fromTop", &properties()),
      _fromLeft("fromLeft", &properties())
{
    for (const Core::RangeProperty<int>* property : {&_rowMin, &_rowMax, &_colMin, &_colMax})
        setRange(*property, 0, 65035, 0);
    _zeroFill.set(true);
    _fromTop.set(true);
    _fromLeft.set(true);
    // Installed after the starting values, so setting those does not run the callbacks.
    _rowMin.setCallback(Callback(this, &FilterSelectData::onRowMin));
    _rowMax.setCallback(Callback(this, &FilterSelectData::onRowMax));
    _colMin.setCallback(Callback(this, &FilterSelectData::onColMin));
    _colMax.setCallback(Callback(this, &FilterSelectData::onColMax));
}

// Pulls the maximum up when the minimum has passed it: 5 against 3 leaves both at 5. A pair
// already in order is not touched, so if the set leads to a call of lower for the same pair, that
// call changes nothing.
void FilterSelectData::raise(const Core::RangeProperty<int>& minimum,
                             const Core::RangeProperty<int>& maximum)
{
    const int value = minimum.get();
    if (value > maximum.get())
        maximum.set(value);
}

// The mirror of raise: a maximum that fell below the minimum takes the minimum down with it, so 2
// against 4 leaves both at 2.
void FilterSelectData::lower(const Core::RangeProperty<int>& minimum,
                             const Core::RangeProperty<int>& maximum)
{
    const int value = maximum.get();
    if (value < minimum.get())
        minimum.set(value);
}

void FilterSelectData::processData()
{
    if (!_array.updateData())
        return;
    const CvxMatrixXd& value = _array.data(true);
    const long long rowMin = _rowMin.get();
    const long long rowMax = _rowMax.get();
    const long long colMin = _colMin.get();
    const long long colMax = _colMax.get();
    const bool zeroFill = _zeroFill.get();
    const bool fromTop = _fromTop.get();
    const bool fromLeft = _fromLeft.get();
    const long long inRows = value.rows();
    const long long inCols = value.cols();
    // Both limits are inclusive, hence the + 1. With 5 input rows, rowMin 2 and rowMax 9, min(5,
    // 10) - 2 = 3 rows are covered. A rowMin beyond the input's row count gives a negative number.
    const long long rows = std::min(inRows, rowMax + 1) - rowMin;
    const long long cols = std::min(inCols, colMax + 1) - colMin;

    CvxMatrixXd& out = _selectedData.data();
    // Zero fill gives the full requested size, 9 - 2 + 1 = 8 rows in the example, even if the
    // input covers none of it. Without it the output shrinks to the covered part: a range that
    // starts exactly at the input's end sends an empty matrix, one that starts further out sends
    // nothing.
    if (zeroFill)
        out.setZero(rowMax - rowMin + 1, colMax - colMin + 1);
    else if (rows < 0 || cols < 0)
        return;
    else
        out.resize(rows, cols);
    if (rows > 0 && cols > 0)
    {
        // Counted from the bottom, the covered rows also land at the bottom of the output, so the
        // zeros sit above them. In the example fromRow is 5 - 2 - 3 = 0 and toRow is 8 - 3 = 5.
        // Columns work the same way from the right.
        const long long fromRow = fromTop ? rowMin : inRows - rowMin - rows;
        const long long fromCol = fromLeft ? colMin : inCols - colMin - cols;
        const long long toRow = fromTop ? 0 : out.rows() - rows;
        const long long toCol = fromLeft ? 0 : out.cols() - cols;
        out.block(toRow, toCol, rows, cols) = value.block(fromRow, fromCol, rows, cols);
    }
    _selectedData.flush(_array.getWhen());
}

FilterSelectMask::FilterSelectMask(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _mask("mask", this)
{
}

void FilterSelectMask::processData()
{
    if (!_in.updateData() || !_mask.updateData())
        return;
    const CvxMatrixXd& value = _in.data(true);
    const CvxMatrixXd& mask = _mask.data(true);
    // The shapes must match, not just the sizes, because elements are paired by storage index
    // below.
    if (value.size() == 0 || mask.rows() != value.rows() || mask.cols() != value.cols())
        return;
    const Eigen::Index found = std::count_if(mask.data(), mask.data() + mask.size(), isNonZero);
    CvxMatrixXd& out = _out.data();
    // A one-row input gives a row, any other a column. A mask of zeros gives an empty matrix,
    // which is still sent.
    if (value.rows() == 1)
        out.resize(1, found);
    else
        out.resize(found, 1);
    Eigen::Index at = 0;
    for (Eigen::Index i = 0; i < mask.size(); ++i)
        if (isNonZero(mask.data()[i]))
            out.data()[at++] = value.data()[i];
    _out.flush(_in.getWhen());
}

FilterFind::FilterFind(const std::string& name)
    : Filter(name, true), _in("in", this), _index("index", this), _in2D("in2D", &properties())
{
    _in2D.set(false);
}

void FilterFind::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& value = _in.data(true);
    const bool in2D = _in2D.get();
    const Eigen::Index found = std::count_if(value.data(), value.data() + value.size(), isNonZero);
    CvxMatrixXd& out = _index.data();
    // With no match the output has zero rows and is still flushed.
    out.resize(found, in2D ? 2 : 1);
    Eigen::Index at = 0;
    for (Eigen::Index i = 0; i < value.size(); ++i)
    {
        if (!isNonZero(value.data()[i]))
            continue;
        if (in2D)
        {
            // Rows and columns count from 0 and storage is row by row: with 3 columns, index 5
            // becomes row 1, column 2. The loop body runs only when there are elements, so the
            // divisor is not zero.
            out(at, 0) = static_cast<double>(i / value.cols());
            out(at, 1) = static_cast<double>(i % value.cols());
        }
        else
            out(at, 0) = static_cast<double>(i);
        ++at;
    }
    _index.flush();
}

} // namespace Blocks
} // namespace Weft
