// The pins of one generation-2 pod in its block: raw samples, frame number
// with link quality, button, smoothed battery and the pod's calibration,
// named with the pod's suffix ("#0xA00012"), with the pod's frame counter
// and battery window. Its values keep their shapes for its whole life.
#pragma once

#include "Util/System/SlidingWindowStats.h"
#include "Weft/Blocks/PodBlocks/PodFrameCounter.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

namespace Weft
{
namespace Blocks
{
namespace Tmbl2
{

class PodPinGroup2
{
public:
    PodPinGroup2(Core::PinManager* owner, const std::string& suffix);
    PodPinGroup2(const PodPinGroup2&) = delete;
    PodPinGroup2& operator=(const PodPinGroup2&) = delete;

    Core::OutputPin<CvxMatrixXd> accelerometer;
    Core::OutputPin<CvxMatrixXd> accelerometerGain;
    Core::OutputPin<CvxMatrixXd> accelerometerOffset;
    Core::OutputPin<CvxMatrixXd> magnetometer;
    Core::OutputPin<CvxMatrixXd> magnetometerGain;
    Core::OutputPin<CvxMatrixXd> magnetometerOffset;
    Core::OutputPin<CvxMatrixXd> frame;
    Core::OutputPin<CvxMatrixXd> button;
    Core::OutputPin<CvxMatrixXd> battery;
    Core::InputPin<CvxMatrixXd> accelerometerGainIn;
    Core::InputPin<CvxMatrixXd> accelerometerOffsetIn;
    Core::InputPin<CvxMatrixXd> magnetometerGainIn;
    Core::InputPin<CvxMatrixXd> magnetometerOffsetIn;
    PodBlocks::PodFrameCounter frameCounter;
    Util::System::SlidingWindowStats batteryWindow;
    // Calibration outputs that took new values and are still to be written into the pod.
    bool accChanged = false;
    bool magChanged = false;
    // Calibration still to be read from the pod.
    bool accToRead = true;
    bool magToRead = true;
    // Calibration read from the pod, taken into the outputs just before
    // they are next flushed, so that no output changes unsent.
    CvxMatrixXd readAccelerometerGain;
    CvxMatrixXd readAccelerometerOffset;
    CvxMatrixXd readMagnetometerGain;
    CvxMatrixXd readMagnetometerOffset;
    bool accRead = false;
    bool magRead = false;
};

} // namespace Tmbl2
} // namespace Blocks
} // namespace Weft
