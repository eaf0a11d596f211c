// The bitwise AND of the first elements of "in" and "mask", taken as unsigned
// 32-bit numbers. A mask waits in its pin for the next "in" value.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

class FilterMask : public Weft::Core::Filter
{
public:
    explicit FilterMask(const std::string& name);
    ~FilterMask() override;

    WEFT_BLOCK_TYPE(FilterMask)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::InputPin<CvxMatrixXd> _mask;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
};
