// The pins of one generation-4 pod in its block: raw accelerometer,
// magnetometer and gyroscope samples, the gyroscope mode, frame number with
// link quality, button, smoothed battery and the pod's calibration, named
// with the pod's suffix ("#0xA00012"), with the pod's frame counter and
// battery window.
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
namespace Tmbl4
{

class PodPinGroup4
{
public:
    PodPinGroup4(Core::PinManager* owner, const std::string& suffix);
    PodPinGroup4(const PodPinGroup4&) = delete;
    PodPinGroup4& operator=(const PodPinGroup4&) = delete;

    Core::OutputPin<CvxMatrixXd> accelerometer;
    Core::OutputPin<CvxMatrixXd> accelerometerGain;
    Core::OutputPin<CvxMatrixXd> accelerometerOffset;
    Core::OutputPin<CvxMatrixXd> magnetometer;
    Core::OutputPin<CvxMatrixXd> magnetometerGain;
    Core::OutputPin<CvxMatrixXd> magnetometerOffset;
    Core::OutputPin<CvxMatrixXd> gyroscope;
    Core::OutputPin<CvxMatrixXd> gyroscopeGain;
    Core::OutputPin<CvxMatrixXd> gyroscopeOffset;
    Core::OutputPin<CvxMatrixXd> gyroscopeMode;
    Core::OutputPin<CvxMatrixXd> frame;
    Core::OutputPin<CvxMatrixXd> button;
    Core::OutputPin<CvxMatrixXd> battery;
    Core::InputPin<CvxMatrixXd> accelerometerGainIn;
    Core::InputPin<CvxMatrixXd> accelerometerOffsetIn;
    Core::InputPin<CvxMatrixXd> magnetometerGainIn;
    Core::InputPin<CvxMatrixXd> magnetometerOffsetIn;
    Core::InputPin<CvxMatrixXd> gyroscopeGainIn;
    Core::InputPin<CvxMatrixXd> gyroscopeOffsetIn;
    PodBlocks::PodFrameCounter frameCounter;
    Util::System::SlidingWindowStats batteryWindow;
    // Calibration outputs that took new values and are still to be written into the pod.
    bool accChanged = false;
    bool magChanged = false;
    bool gyroChanged = false;
};

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
