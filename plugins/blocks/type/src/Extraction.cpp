#include "Weft/Blocks/Extraction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

// Starts and sizes share one range.
void setRange(const Core::RangeProperty<int>& property, int minimum, int value)
{
    property.setMinimum(minimum);
    property.setMaximum(200000);
    property.setStep(1);
    property.set(value);
}

} // namespace

bool extractBlock(const CvxMatrixXd& in, long long startRow, long long startCol, long long rows,
                  long long cols, bool zeroFill, CvxMatrixXd& out)
{
    const long long inRows = in.rows();
    const long long inCols = in.cols();
    if (inRows * inCols == 0 || startRow >= inRows || startCol >= inCols || startRow + rows <= 0 ||
        startCol + cols <= 0 || rows < 0 || cols < 0)
        return false;
    const long long keptRows =
        rows + std::min(startRow, 0LL) - std::max(startRow + rows - inRows, 0LL);
    const long long keptCols =
        cols + std::min(startCol, 0LL) - std::max(startCol + cols - inCols, 0LL);
    const auto source =
        in.block(std::max(startRow, 0LL), std::max(startCol, 0LL), keptRows, keptCols);
    if (zeroFill)
    {
        out.setZero(rows, cols);
        out.block(std::max(-startRow, 0LL), std::max(-startCol, 0LL), keptRows, keptCols) = source;
    }
    else
        out = source;
    return true;
}

bool insertBlock(const CvxMatrixXd& a, const CvxMatrixXd& b, long long startRow, long long startCol,
                 CvxMatrixXd& out)
{
    const long long aRows = a.rows();
    const long long aCols = a.cols();
    const long long bRows = b.rows();
    const long long bCols = b.cols();
    if (aRows * aCols == 0 || bRows * bCols == 0 || startRow >= bRows || startCol >= bCols ||
        startRow + aRows <= 0 || startCol + aCols <= 0)
        return false;
    const long long toRow = std::max(startRow, 0LL);
    const long long toCol = std::max(startCol, 0LL);
    const long long fromRow = toRow - startRow;
    const long long fromCol = toCol - startCol;
    const long long rows = std::min(aRows - fromRow, bRows - toRow);
    const long long cols = std::min(aCols - fromCol, bCols - toCol);
    out = b;
    out.block(toRow, toCol, rows, cols) = a.block(fromRow, fromCol, rows, cols);
    return true;
}

void readParameter(Core::InputPin<CvxMatrixXd>& pin, int& parameter)
{
    if (!pin.updateData())
        return;
    const CvxMatrixXd& value = pin.data(true);
    if (value.size() == 0)
        return;
    // Converting NaN or a double beyond int is undefined.
    const double truncated = std::trunc(value(0, 0));
    if (truncated >= static_cast<double>(std::numeric_limits<int>::min()) &&
        truncated <= static_cast<double>(std::numeric_limits<int>::max()))
        parameter = static_cast<int>(truncated);
}

FilterBlockExtract::FilterBlockExtract(const std::string& name)
    : Filter(name, true), _in("In", this), _startRowInput("StartRow", this),
      _startColInput("StartCol", this), _blockRowsInput("BlockRows", this),
      _blockColsInput("BlockCols", this), _out("Out", this),
      _startRowProperty("StartRow", &properties()), _startColProperty("StartCol", &properties()),
      _blockRowsProperty("BlockRows", &properties()),
      _blockColsProperty("BlockCols", &properties()), _zeroFill("ZeroFill", &properties())
{
    for (Core::InputPin<CvxMatrixXd>* pin :
         {&_startRowInput, &_startColInput, &_blockRowsInput, &_blockColsInput})
        pin->setIsBlocking(false);
    setRange(_startRowProperty, 0, 0);
    setRange(_startColProperty, 0, 0);
    setRange(_blockRowsProperty, 1, 1);
    setRange(_blockColsProperty, 1, 1);
    _zeroFill.set(false);
    _startRowProperty.setCallback(Callback(this, &FilterBlockExtract::onStartRow));
    _startColProperty.setCallback(Callback(this, &FilterBlockExtract::onStartCol));
    _blockRowsProperty.setCallback(Callback(this, &FilterBlockExtract::onBlockRows));
    _blockColsProperty.setCallback(Callback(this, &FilterBlockExtract::onBlockCols));
}

void FilterBlockExtract::processData()
{
    if (!_in.updateData())
        return;
    readParameter(_startRowInput, _startRow);
    readParameter(_startColInput, _startCol);
    readParameter(_blockRowsInput, _blockRows);
    readParameter(_blockColsInput, _blockCols);
    const bool zeroFill = _zeroFill.get();
    if (extractBlock(_in.data(true), _startRow, _startCol, _blockRows, _blockCols, zeroFill,
                     _out.data()))
        _out.flush(_in.getWhen());
}

FilterExtract::FilterExtract(const std::string& name)
    : Filter(name, true), _array("array", this), _extracted("extracted", this),
      _rowIdx("rowIdx", &properties()), _colIdx("colIdx", &properties()),
      _rows("rows", &properties()), _cols("cols", &properties()),
      _zeroFill("zeroFill", &properties())
{
    setRange(_rowIdx, 0, 0);
    setRange(_colIdx, 0, 0);
    setRange(_rows, 1, 1);
    setRange(_cols, 1, 1);
    _zeroFill.set(false);
}

void FilterExtract::processData()
{
    if (!_array.updateData())
        return;
    const int startRow = _rowIdx.get();
    const int startCol = _colIdx.get();
    const int rows = _rows.get();
    const int cols = _cols.get();
    const bool zeroFill = _zeroFill.get();
    if (extractBlock(_array.data(true), startRow, startCol, rows, cols, zeroFill,
                     _extracted.data()))
        _extracted.flush(_array.getWhen());
}

FilterBlockInsert::FilterBlockInsert(const std::string& name)
    : Filter(name, true), _a("A", this), _b("B", this), _startRowInput("StartRow", this),
      _startColInput("StartCol", this), _aInB("AinB", this),
      _startRowProperty("StartRow", &properties()), _startColProperty("StartCol", &properties())
{
    _startRowInput.setIsBlocking(false);
    _startColInput.setIsBlocking(false);
    setRange(_startRowProperty, 0, 0);
    setRange(_startColProperty, 0, 0);
    _startRowProperty.setCallback(Callback(this, &FilterBlockInsert::onStartRow));
    _startColProperty.setCallback(Callback(this, &FilterBlockInsert::onStartCol));
}

void FilterBlockInsert::processData()
{
    if (!_a.updateData() || !_b.updateData())
        return;
    readParameter(_startRowInput, _startRow);
    readParameter(_startColInput, _startCol);
    const CvxMatrixXd& a = _a.data(true);
    if (insertBlock(a, _b.data(true), _startRow, _startCol, _aInB.data()))
        _aInB.flush(_a.getWhen());
}

FilterInsert::FilterInsert(const std::string& name)
    : Filter(name, true), _arrayA("arrayA", this), _arrayB("arrayB", this),
      _arrayAInB("arrayAinB", this), _rowIdx("rowIdx", &properties()),
      _colIdx("colIdx", &properties())
{
    setRange(_rowIdx, 0, 0);
    setRange(_colIdx, 0, 0);
}

void FilterInsert::processData()
{
    if (!_arrayA.updateData() || !_arrayB.updateData())
        return;
    const int startRow = _rowIdx.get();
    const int startCol = _colIdx.get();
    const CvxMatrixXd& a = _arrayA.data(true);
    if (insertBlock(a, _arrayB.data(true), startRow, startCol, _arrayAInB.data()))
        _arrayAInB.flush(_arrayA.getWhen());
}

} // namespace Blocks
} // namespace Weft
