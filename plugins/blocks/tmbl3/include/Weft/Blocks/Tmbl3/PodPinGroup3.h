// The pins of one generation-3 pod in its block: the three sensors with their
// calibration, frame number with link quality, button and smoothed battery,
// named with the pod's suffix ("#0xA00012"), with the calibration still to
// be read and the sample layout of the pod's firmware.
#pragma once

#include "Weft/Blocks/PodBlocks/ThreeSensorPinGroup.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl3
{

class PodPinGroup3 : public PodBlocks::ThreeSensorPinGroup
{
public:
    PodPinGroup3(Core::PinManager* owner, const std::string& suffix);

    Core::OutputPin<CvxMatrixXd> frame;
    Core::OutputPin<CvxMatrixXd> button;
    Core::OutputPin<CvxMatrixXd> battery;
    // Calibration still to be read from the pod.
    bool accToRead = true;
    bool magToRead = true;
    bool gyroToRead = true;
    // Set by the check before streaming, so that decoding never asks the pod.
    bool earlyLayout = false;
};

} // namespace Tmbl3
} // namespace Blocks
} // namespace Weft
