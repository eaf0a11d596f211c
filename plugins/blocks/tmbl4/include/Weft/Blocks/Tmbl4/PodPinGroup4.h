// The pins of one generation-4 pod in its block: the three sensors with their
// calibration, the gyroscope mode, frame number with link quality, button
// and smoothed battery, named with the pod's suffix ("#0xA00012").
#pragma once

#include "Weft/Blocks/PodBlocks/ThreeSensorPinGroup.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl4
{

class PodPinGroup4 : public PodBlocks::ThreeSensorPinGroup
{
public:
    PodPinGroup4(Core::PinManager* owner, const std::string& suffix);

    Core::OutputPin<CvxMatrixXd> gyroscopeMode;
    Core::OutputPin<CvxMatrixXd> frame;
    Core::OutputPin<CvxMatrixXd> button;
    Core::OutputPin<CvxMatrixXd> battery;
};

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
