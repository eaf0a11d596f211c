// Sends a value at every pass: the signal when one came, else the fill value.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterGapFilling : public Core::Filter
{
public:
    explicit FilterGapFilling(const std::string& name);

    WEFT_BLOCK_TYPE(FilterGapFilling)
    void processData() override;

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _signal;
    Core::ValueProperty<CvxMatrixXd> _fill;
};

} // namespace Blocks
} // namespace Weft
