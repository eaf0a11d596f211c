// Sends the current UTC time in seconds since 1970 for each input value, or
// in every pass when asked to.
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

class FilterTimestamp : public Core::Filter
{
public:
    explicit FilterTimestamp(const std::string& name);

    WEFT_BLOCK_TYPE(FilterTimestamp)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _utc;
    Core::ValueProperty<bool> _forceFlush;
};

} // namespace Blocks
} // namespace Weft
