// Input helper of the orientation blocks' passes.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

namespace Orientation
{

// Takes and consumes the pin's value: its three coefficients, or null when
// there is none or it holds another count.
inline const double* takeTriad(Weft::Core::InputPin<CvxMatrixXd>& pin)
{
    if (!pin.updateData())
        return nullptr;
    const CvxMatrixXd& v = pin.data(true);
    return v.size() == 3 ? v.data() : nullptr;
}

} // namespace Orientation
