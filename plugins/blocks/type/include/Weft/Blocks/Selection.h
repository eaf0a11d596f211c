// Blocks that select part of a matrix or locate its non-zero elements.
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

// A run of consecutive columns or rows, counted from either edge:
// FilterSelectCol and FilterSelectRow.
class SelectRunBlock : public Core::Filter
{
public:
    struct Names
    {
        const char* output;
        const char* start;
        const char* fromStart;
        bool rows;
    };

    void processData() override;

protected:
    SelectRunBlock(const std::string& name, const Names& names);

private:
    const bool _selectRows;
    Core::OutputPin<CvxMatrixXd> _selected;
    Core::InputPin<CvxMatrixXd> _array;
    Core::RangeProperty<int> _start;
    Core::RangeProperty<int> _count;
    Core::ValueProperty<bool> _fromStart;
};

class FilterSelectCol : public SelectRunBlock
{
public:
    WEFT_BLOCK_TYPE(FilterSelectCol)
    explicit FilterSelectCol(const std::string& name);
};

class FilterSelectRow : public SelectRunBlock
{
public:
    WEFT_BLOCK_TYPE(FilterSelectRow)
    explicit FilterSelectRow(const std::string& name);
};

// The rectangle between a minimum and a maximum row and column.
class FilterSelectData : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterSelectData)
    explicit FilterSelectData(const std::string& name);
    void processData() override;

private:
    // Each keeps its minimum at or below its maximum.
    void onRowMin() { raise(_rowMin, _rowMax); }
    void onRowMax() { lower(_rowMin, _rowMax); }
    void onColMin() { raise(_colMin, _colMax); }
    void onColMax() { lower(_colMin, _colMax); }
    static void raise(const Core::RangeProperty<int>& minimum,
                      const Core::RangeProperty<int>& maximum);
    static void lower(const Core::RangeProperty<int>& minimum,
                      const Core::RangeProperty<int>& maximum);

    Core::OutputPin<CvxMatrixXd> _selectedData;
    Core::InputPin<CvxMatrixXd> _array;
    Core::RangeProperty<int> _rowMin;
    Core::RangeProperty<int> _rowMax;
    Core::RangeProperty<int> _colMin;
    Core::RangeProperty<int> _colMax;
    Core::ValueProperty<bool> _zeroFill;
    Core::ValueProperty<bool> _fromTop;
    Core::ValueProperty<bool> _fromLeft;
};

// The elements where a mask of the same shape is non-zero.
class FilterSelectMask : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterSelectMask)
    explicit FilterSelectMask(const std::string& name);
    void processData() override;

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _mask;
};

// The positions of the non-zero elements, as linear indices or (row, column).
class FilterFind : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterFind)
    explicit FilterFind(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _index;
    Core::ValueProperty<bool> _in2D;
};

} // namespace Blocks
} // namespace Weft
