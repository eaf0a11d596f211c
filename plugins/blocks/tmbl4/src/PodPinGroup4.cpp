#include "Weft/Blocks/Tmbl4/PodPinGroup4.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl4
{
namespace
{

constexpr int kFrameNumberMax = 65535;

void shape(Core::OutputPin<CvxMatrixXd>& pin, int rows, int columns)
{
    pin.data() = CvxMatrixXd::Zero(rows, columns);
}

} // namespace

PodPinGroup4::PodPinGroup4(Core::PinManager* owner, const std::string& suffix)
    : accelerometer("3a" + suffix, owner), accelerometerGain("3aGain" + suffix, owner),
      accelerometerOffset("3aOff" + suffix, owner), magnetometer("3m" + suffix, owner),
      magnetometerGain("3mGain" + suffix, owner), magnetometerOffset("3mOff" + suffix, owner),
      gyroscope("3g" + suffix, owner), gyroscopeGain("3gGain" + suffix, owner),
      gyroscopeOffset("3gOff" + suffix, owner), gyroscopeMode("GyrMode" + suffix, owner),
      frame("FrameNb" + suffix, owner), button("Button" + suffix, owner),
      battery("Battery" + suffix, owner), accelerometerGainIn("3aGain" + suffix, owner),
      accelerometerOffsetIn("3aOff" + suffix, owner), magnetometerGainIn("3mGain" + suffix, owner),
      magnetometerOffsetIn("3mOff" + suffix, owner), gyroscopeGainIn("3gGain" + suffix, owner),
      gyroscopeOffsetIn("3gOff" + suffix, owner), frameCounter(kFrameNumberMax, 0.0)
{
    for (Core::OutputPin<CvxMatrixXd>* sample :
         {&accelerometer, &magnetometer, &gyroscope, &accelerometerOffset, &magnetometerOffset,
          &gyroscopeOffset, &frame})
        shape(*sample, 1, 3);
    for (Core::OutputPin<CvxMatrixXd>* gain :
         {&accelerometerGain, &magnetometerGain, &gyroscopeGain})
        shape(*gain, 3, 3);
    for (Core::OutputPin<CvxMatrixXd>* single : {&gyroscopeMode, &button, &battery})
        shape(*single, 1, 1);
    for (Core::InputPin<CvxMatrixXd>* input :
         {&accelerometerGainIn, &accelerometerOffsetIn, &magnetometerGainIn, &magnetometerOffsetIn,
          &gyroscopeGainIn, &gyroscopeOffsetIn})
        input->setIsBlocking(false);
    batteryWindow.reset(1);
}

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
