// Holds the last input value in its "Value" property and sends it at every
// pass, stamped with the current time.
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

class FilterRemember : public Core::Filter
{
public:
    explicit FilterRemember(const std::string& name);

    WEFT_BLOCK_TYPE(FilterRemember)
    void processData() override;

private:
    Core::ValueProperty<CvxMatrixXd> _value;
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
};

} // namespace Blocks
} // namespace Weft
