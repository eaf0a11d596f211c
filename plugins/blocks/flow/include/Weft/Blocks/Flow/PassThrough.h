// Sending a copy of a value with its own time stamp, the step most flow blocks
// end with. The copy goes into the output's own value: the input value belongs
// to its producer.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{

inline void sendCopy(const CvxMatrixXd& value, double when, Core::OutputPin<CvxMatrixXd>& out)
{
    out.data() = value;
    out.flush(when);
}

inline void passThrough(Core::InputPin<CvxMatrixXd>& in, Core::OutputPin<CvxMatrixXd>& out)
{
    if (!in.updateData())
        return;
    const double when = in.getWhen();
    sendCopy(in.data(true), when, out);
}

} // namespace Blocks
} // namespace Weft
