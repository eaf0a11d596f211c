// The pins and state that the pin groups of generation-3 and generation-4
// pods share: raw accelerometer, magnetometer and gyroscope samples with
// their calibration outputs and inputs, named with the pod's suffix
// ("#0xA00012"), the pod's frame counter and battery window, and which
// calibration waits to be written. Its values keep their shapes for its whole
// life; the generation adds its frame, button and battery pins.
#pragma once

#include "Util/System/SlidingWindowStats.h"
#include "Weft/Blocks/PodBlocks/PodFrameCounter.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

class ThreeSensorPinGroup
{
public:
    ThreeSensorPinGroup(Core::PinManager* owner, const std::string& suffix);
    ThreeSensorPinGroup(const ThreeSensorPinGroup&) = delete;
    ThreeSensorPinGroup& operator=(const ThreeSensorPinGroup&) = delete;

    // New values waiting on the inputs are taken into the outputs and mark
    // their sensor changed; the six calibration outputs are flushed in any case.
    void updateCalibration(const Core::Filter& block);

    Core::OutputPin<CvxMatrixXd> accelerometer;
    Core::OutputPin<CvxMatrixXd> accelerometerGain;
    Core::OutputPin<CvxMatrixXd> accelerometerOffset;
    Core::OutputPin<CvxMatrixXd> magnetometer;
    Core::OutputPin<CvxMatrixXd> magnetometerGain;
    Core::OutputPin<CvxMatrixXd> magnetometerOffset;
    Core::OutputPin<CvxMatrixXd> gyroscope;
    Core::OutputPin<CvxMatrixXd> gyroscopeGain;
    Core::OutputPin<CvxMatrixXd> gyroscopeOffset;
    Core::InputPin<CvxMatrixXd> accelerometerGainIn;
    Core::InputPin<CvxMatrixXd> accelerometerOffsetIn;
    Core::InputPin<CvxMatrixXd> magnetometerGainIn;
    Core::InputPin<CvxMatrixXd> magnetometerOffsetIn;
    Core::InputPin<CvxMatrixXd> gyroscopeGainIn;
    Core::InputPin<CvxMatrixXd> gyroscopeOffsetIn;
    PodFrameCounter frameCounter;
    Util::System::SlidingWindowStats batteryWindow;
    // Calibration outputs that took new values and are still to be written into the pod.
    bool accChanged = false;
    bool magChanged = false;
    bool gyroChanged = false;
};

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
