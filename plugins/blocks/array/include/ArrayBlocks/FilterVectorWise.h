// Blocks that apply a column vector to every column, or a row vector to every
// row, of an array "A". A pair whose vector does not fit A is dropped without
// output; the output carries the time of the pass that computed it.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace ArrayBlocks
{

class FilterVectorWise : public Weft::Core::Filter
{
public:
    enum class Op
    {
        ColWiseMult,
        RowWiseSub,
        RowWiseAdd
    };

    FilterVectorWise(const std::string& name, Op op);

    void processData() override;

private:
    Op _op;
    Weft::Core::InputPin<CvxMatrixXd> _a;
    Weft::Core::InputPin<CvxMatrixXd> _b;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
};

class FilterColWiseMult : public FilterVectorWise
{
public:
    explicit FilterColWiseMult(const std::string& name);
    WEFT_BLOCK_TYPE(FilterColWiseMult)
};

class FilterRowWiseSub : public FilterVectorWise
{
public:
    explicit FilterRowWiseSub(const std::string& name);
    WEFT_BLOCK_TYPE(FilterRowWiseSub)
};

class FilterRowWiseAdd : public FilterVectorWise
{
public:
    explicit FilterRowWiseAdd(const std::string& name);
    WEFT_BLOCK_TYPE(FilterRowWiseAdd)
};

} // namespace ArrayBlocks
