/*
 * Creates the pins of one pod under its suffix and gives their matrices a size at once, because
 * frame decoding writes single elements by index and does not resize them.
 */
#include "Weft/Blocks/Tmbl4/PodPinGroup4.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl4
{

PodPinGroup4::PodPinGroup4(Core::PinManager* owner, const std::string& suffix)
    : ThreeSensorPinGroup(owner, suffix), gyroscopeMode("GyrMode" + suffix, owner),
      frame("FrameNb" + suffix, owner), button("Button" + suffix, owner),
      battery("Battery" + suffix, owner)
{
    frame.data() = CvxMatrixXd::Zero(1, 3);
    for (Core::OutputPin<CvxMatrixXd>* single : {&gyroscopeMode, &button, &battery})
        single->data() = CvxMatrixXd::Zero(1, 1);
}

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
