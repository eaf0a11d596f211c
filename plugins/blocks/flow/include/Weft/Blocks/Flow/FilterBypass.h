// A gate: passes values while "enabled" is true and drops them otherwise.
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

class FilterBypass : public Core::Filter
{
public:
    explicit FilterBypass(const std::string& name);

    WEFT_BLOCK_TYPE(FilterBypass)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<bool> _enabled;
};

} // namespace Blocks
} // namespace Weft
