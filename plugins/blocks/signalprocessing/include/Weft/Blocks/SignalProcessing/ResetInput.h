// The "reset" inputs of the family's blocks: a value asks for a reset when
// its first element is not 0.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

namespace Weft
{
namespace Blocks
{

// Consumes the pin's new value, if any; whether it asks for a reset. A NaN
// is not 0, so it asks too; an empty value does not.
inline bool takeResetRequest(Core::InputPin<CvxMatrixXd>& pin)
{
    if (!pin.updateData())
        return false;
    const CvxMatrixXd& value = pin.data(true);
    return value.size() > 0 && !(value(0, 0) == 0.0);
}

} // namespace Blocks
} // namespace Weft
