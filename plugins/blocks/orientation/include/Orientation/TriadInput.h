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

// Takes and consumes the pin's value: a 1x3 row into v with its time; false
// when there is none or it has another shape (a 3x1 column too).
inline bool takeTriadRow(Weft::Core::InputPin<CvxMatrixXd>& pin, double* v, double& time)
{
    if (!pin.updateData())
        return false;
    const CvxMatrixXd& row = pin.data(true);
    if (row.rows() != 1 || row.cols() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        v[i] = row(i);
    time = pin.getWhen();
    return true;
}

} // namespace Orientation
