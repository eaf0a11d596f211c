/*
 * Gives the outputs of one pod their names and starting values, before a check, a calibration read
 * or a frame has filled them.
 */
#include "Weft/Blocks/Tumblet3/RawSensorPinGroup.h"

namespace Weft
{
namespace Blocks
{
namespace Tumblet3
{
namespace
{

// The counter in a frame has 16 bits, so 65535 is followed by 0.
constexpr int kFrameNumberMax = 0xFFFF;
constexpr double kAccNoise = 3.0;
constexpr double kMagNoise = 3.0;
constexpr double kGyroNoise = 10.0;

} // namespace

RawSensorPinGroup::RawSensorPinGroup(Core::PinManager* owner, const std::string& suffix)
    : accelerometer("raw3a" + suffix, owner), magnetometer("raw3m" + suffix, owner),
      gyroscope("raw3g" + suffix, owner), button("button" + suffix, owner),
      battery("battery" + suffix, owner), frameCounter(kFrameNumberMax, 0.0)
{
    accelerometer.data().noise = kAccNoise;
    magnetometer.data().noise = kMagNoise;
    gyroscope.data().noise = kGyroNoise;
    // Sized here because decodeFrame writes element (0, 0) without resizing.
    button.data() = CvxMatrixXd::Zero(1, 1);
    battery.data() = CvxMatrixXd::Zero(1, 1);
}

} // namespace Tumblet3
} // namespace Blocks
} // namespace Weft
