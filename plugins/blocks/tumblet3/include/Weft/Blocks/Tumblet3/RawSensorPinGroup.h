// The pins of one generation-3 pod in the public Tumblet 3 block: one
// Raw3DSensor record per sensor, button and smoothed battery, named with the
// pod's suffix ("#0xA00012"), with the pod's frame counter, battery window,
// the calibration still to be read and the sample layout of its firmware.
#pragma once

#include "Util/System/SlidingWindowStats.h"
#include "Weft/Blocks/PodBlocks/PodFrameCounter.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Devices/Raw3DSensor.h"

#include <string>

namespace Weft
{
namespace Blocks
{
namespace Tumblet3
{

class RawSensorPinGroup
{
public:
    RawSensorPinGroup(Core::PinManager* owner, const std::string& suffix);
    RawSensorPinGroup(const RawSensorPinGroup&) = delete;
    RawSensorPinGroup& operator=(const RawSensorPinGroup&) = delete;

    Core::OutputPin<Raw3DSensor> accelerometer;
    Core::OutputPin<Raw3DSensor> magnetometer;
    Core::OutputPin<Raw3DSensor> gyroscope;
    Core::OutputPin<CvxMatrixXd> button;
    Core::OutputPin<CvxMatrixXd> battery;
    PodBlocks::PodFrameCounter frameCounter;
    Util::System::SlidingWindowStats batteryWindow;
    // Calibration still to be read from the pod.
    bool readAccCalibration = true;
    bool readMagCalibration = true;
    bool readGyroCalibration = true;
    // Set by the check before streaming, so that decoding never asks the pod.
    bool earlyLayout = false;
};

} // namespace Tumblet3
} // namespace Blocks
} // namespace Weft
