/*
 * Changes the shape of a matrix or reports it. Reshaping lets the elements run on into new rows in
 * storage order, while resizing keeps them in their rows and columns and cuts or extends at chosen
 * edges. The size blocks share one implementation and send the row and column counts as a matrix.
 * Results carry the input's stamp.
 */
#include "Weft/Blocks/Shape.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{

// Zero is within the range, so the blocks must cope with an output that has no elements.
void setCountRange(const Core::RangeProperty<int>& property)
{
    property.setMinimum(0);
    property.setMaximum(200000);
    property.setStep(1);
    property.set(1);
}

} // namespace

FilterReshape::FilterReshape(const std::string& name)
    : Filter(name, true), _array("array", this), _reshaped("arrayReshaped", this),
      _rows("rowsNb", &properties()), _cols("colsNb", &properties())
{
    setCountRange(_rows);
    setCountRange(_cols);
}

void FilterReshape::processData()
{
    if (!_array.updateData())
        return;
    const CvxMatrixXd& value = _array.data(true);
    const int rows = _rows.get();
    const int cols = _cols.get();
    CvxMatrixXd& out = _reshaped.data();
    // Zeroing first gives a value to the cells that a smaller input does not reach.
    out.setZero(rows, cols);
    // Copying stops at the shorter of the two. Six elements from a 2 by 3 input lose their last
    // two in a 2 by 2 output, and leave the last two cells at 0 in a 2 by 4 one.
    const Eigen::Index copied = std::min(out.size(), value.size());
    std::copy(value.data(), value.data() + copied, out.data());
    _reshaped.flush(_array.getWhen());
}

FilterMatrixResize::FilterMatrixResize(const std::string& name)
    : Filter(name, true), _input("Input", this), _resized("Resized", this),
      _rows("RowsNb", &properties()), _cols("ColsNb", &properties()),
      _zeroFill("ZeroFill", &properties()), _fromTop("FromTop", &properties()),
      _fromLeft("FromLeft", &properties())
{
    setCountRange(_rows);
    setCountRange(_cols);
    _zeroFill.set(true);
    _fromTop.set(true);
    _fromLeft.set(true);
}

void FilterMatrixResize::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& value = _input.data(true);
    const Eigen::Index rows = _rows.get();
    const Eigen::Index cols = _cols.get();
    const bool zeroFill = _zeroFill.get();
    const bool fromTop = _fromTop.get();
    const bool fromLeft = _fromLeft.get();
    // An empty input sends nothing and leaves the previous output in place.
    if (value.size() == 0)
        return;

    CvxMatrixXd& out = _resized.data();
    // Without zero fill the uncovered cells keep the previous output; a new
    // shape starts from zeros rather than from unwritten memory.
    if (zeroFill || out.rows() != rows || out.cols() != cols)
        out.setZero(rows, cols);
    const Eigen::Index keptRows = std::min(rows, value.rows());
    const Eigen::Index keptCols = std::min(cols, value.cols());
    // Source and target use the same edge, so the kept block stays anchored there. From the
    // bottom, 5 rows cut to 3 are read from row 5 - 3 = 2 and written at 0; 3 rows grown to 5 are
    // read from 0 and written at 5 - 3 = 2.
    out.block(fromTop ? 0 : rows - keptRows, fromLeft ? 0 : cols - keptCols, keptRows, keptCols) =
        value.block(fromTop ? 0 : value.rows() - keptRows, fromLeft ? 0 : value.cols() - keptCols,
                    keptRows, keptCols);
    _resized.flush(_input.getWhen());
}

SizeBlock::SizeBlock(const std::string& name, const Names& names)
    : Filter(name, true), _showRows(names.showRows, &properties()),
      _showCols(names.showCols, &properties()), _input(names.input, this), _size(names.output, this)
{
    _showRows.set(true);
    _showCols.set(true);
}

void SizeBlock::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& value = _input.data(true);
    const bool showRows = _showRows.get();
    // Unless both switches are on, showRows alone decides: a 3 by 4 input gives 3 when it is on
    // and 4 when it is off, whatever _showCols says. With both on the result is the row 3, 4.
    const bool both = showRows && _showCols.get();
    CvxMatrixXd& out = _size.data();
    if (both)
    {
        out.resize(1, 2);
        out << static_cast<double>(value.rows()), static_cast<double>(value.cols());
    }
    else
        out.setConstant(1, 1, static_cast<double>(showRows ? value.rows() : value.cols()));
    _size.flush(_input.getWhen());
}

FilterMatrixSize::FilterMatrixSize(const std::string& name)
    : SizeBlock(name, {"Show rows", "Show columns", "Input", "Size"})
{
}

FilterSize::FilterSize(const std::string& name)
    : SizeBlock(name, {"showRows", "showCols", "array", "size"})
{
}

} // namespace Blocks
} // namespace Weft
