// Cutting a block out of a matrix and writing one matrix into another, each
// under two sets of names: the internal blocks can also take their start and
// size from non-blocking parameter inputs.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

// The requested block of `in` at (startRow, startCol), clipped to `in` or,
// with zeroFill, padded to the full size. False, leaving `out` alone, when
// nothing is to be sent.
bool extractBlock(const CvxMatrixXd& in, long long startRow, long long startCol, long long rows,
                  long long cols, bool zeroFill, CvxMatrixXd& out);

// A copy of b with the part of a that falls inside it written at (startRow,
// startCol). False, leaving `out` alone, when nothing is to be sent.
bool insertBlock(const CvxMatrixXd& a, const CvxMatrixXd& b, long long startRow, long long startCol,
                 CvxMatrixXd& out);

// A working parameter taken from a parameter input: the first element of a
// value, truncated. Values without elements, NaN or outside int change nothing.
void readParameter(Core::InputPin<CvxMatrixXd>& pin, int& parameter);

class FilterBlockExtract : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterBlockExtract)
    explicit FilterBlockExtract(const std::string& name);
    void processData() override;

private:
    void onStartRow() { _startRow = _startRowProperty.get(); }
    void onStartCol() { _startCol = _startColProperty.get(); }
    void onBlockRows() { _blockRows = _blockRowsProperty.get(); }
    void onBlockCols() { _blockCols = _blockColsProperty.get(); }

    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _startRowInput;
    Core::InputPin<CvxMatrixXd> _startColInput;
    Core::InputPin<CvxMatrixXd> _blockRowsInput;
    Core::InputPin<CvxMatrixXd> _blockColsInput;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::RangeProperty<int> _startRowProperty;
    Core::RangeProperty<int> _startColProperty;
    Core::RangeProperty<int> _blockRowsProperty;
    Core::RangeProperty<int> _blockColsProperty;
    Core::ValueProperty<bool> _zeroFill;

    // Last writer wins: a property's reaction or a parameter input.
    int _startRow = 0;
    int _startCol = 0;
    int _blockRows = 1;
    int _blockCols = 1;
};

class FilterExtract : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterExtract)
    explicit FilterExtract(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _array;
    Core::OutputPin<CvxMatrixXd> _extracted;
    Core::RangeProperty<int> _rowIdx;
    Core::RangeProperty<int> _colIdx;
    Core::RangeProperty<int> _rows;
    Core::RangeProperty<int> _cols;
    Core::ValueProperty<bool> _zeroFill;
};

class FilterBlockInsert : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterBlockInsert)
    explicit FilterBlockInsert(const std::string& name);
    void processData() override;

private:
    void onStartRow() { _startRow = _startRowProperty.get(); }
    void onStartCol() { _startCol = _startColProperty.get(); }

    Core::InputPin<CvxMatrixXd> _a;
    Core::InputPin<CvxMatrixXd> _b;
    Core::InputPin<CvxMatrixXd> _startRowInput;
    Core::InputPin<CvxMatrixXd> _startColInput;
    Core::OutputPin<CvxMatrixXd> _aInB;
    Core::RangeProperty<int> _startRowProperty;
    Core::RangeProperty<int> _startColProperty;

    // Last writer wins: a property's reaction or a parameter input.
    int _startRow = 0;
    int _startCol = 0;
};

class FilterInsert : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterInsert)
    explicit FilterInsert(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _arrayA;
    Core::InputPin<CvxMatrixXd> _arrayB;
    Core::OutputPin<CvxMatrixXd> _arrayAInB;
    Core::RangeProperty<int> _rowIdx;
    Core::RangeProperty<int> _colIdx;
};

} // namespace Blocks
} // namespace Weft
