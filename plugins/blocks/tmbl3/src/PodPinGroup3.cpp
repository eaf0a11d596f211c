/*
 * Adds frame, button and battery pins to a pod's three-sensor group, all under the same suffix.
 */
#include "Weft/Blocks/Tmbl3/PodPinGroup3.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl3
{

PodPinGroup3::PodPinGroup3(Core::PinManager* owner, const std::string& suffix)
    : ThreeSensorPinGroup(owner, suffix), frame("FrameNb" + suffix, owner),
      button("Button" + suffix, owner), battery("Battery" + suffix, owner)
{
    // The decode tests read these columns as frame number, loss ratio and rate.
    frame.data() = CvxMatrixXd::Zero(1, 3);
    button.data() = CvxMatrixXd::Zero(1, 1);
    battery.data() = CvxMatrixXd::Zero(1, 1);
}

} // namespace Tmbl3
} // namespace Blocks
} // namespace Weft
