// Blocks that change or report the shape of a matrix.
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

// The input's elements in row-major order, re-read as a given shape.
class FilterReshape : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterReshape)
    explicit FilterReshape(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _array;
    Core::OutputPin<CvxMatrixXd> _reshaped;
    Core::RangeProperty<int> _rows;
    Core::RangeProperty<int> _cols;
};

// The input cut or extended to a given shape, anchored at either edge.
class FilterMatrixResize : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixResize)
    explicit FilterMatrixResize(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _resized;
    Core::RangeProperty<int> _rows;
    Core::RangeProperty<int> _cols;
    Core::ValueProperty<bool> _zeroFill;
    Core::ValueProperty<bool> _fromTop;
    Core::ValueProperty<bool> _fromLeft;
};

// The row and column counts of the input: FilterMatrixSize and FilterSize.
class SizeBlock : public Core::Filter
{
public:
    struct Names
    {
        const char* showRows;
        const char* showCols;
        const char* input;
        const char* output;
    };

    void processData() override;

protected:
    SizeBlock(const std::string& name, const Names& names);

private:
    Core::ValueProperty<bool> _showRows;
    Core::ValueProperty<bool> _showCols;
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _size;
};

class FilterMatrixSize : public SizeBlock
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixSize)
    explicit FilterMatrixSize(const std::string& name);
};

class FilterSize : public SizeBlock
{
public:
    WEFT_BLOCK_TYPE(FilterSize)
    explicit FilterSize(const std::string& name);
};

} // namespace Blocks
} // namespace Weft
