/*
 * Builds the pins of one pod under names ending in its suffix and gives each output its final
 * shape, filled with zeros. Decoding later writes single elements into these matrices without
 * resizing them, so the shapes must stand before the first frame.
 */
#include "Weft/Blocks/Tmbl2/PodPinGroup2.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl2
{
namespace
{

// The largest 16-bit number, handed to the frame counter as its maximum.
constexpr int kFrameNumberMax = 65535;

void shape(Core::OutputPin<CvxMatrixXd>& pin, int rows, int columns)
{
    pin.data() = CvxMatrixXd::Zero(rows, columns);
}

} // namespace

// A calibration input and its output share one name, such as "3aGain" plus the suffix; they differ
// only in direction.
PodPinGroup2::PodPinGroup2(Core::PinManager* owner, const std::string& suffix)
    : accelerometer("3a" + suffix, owner), accelerometerGain("3aGain" + suffix, owner),
      accelerometerOffset("3aOff" + suffix, owner), magnetometer("3m" + suffix, owner),
      magnetometerGain("3mGain" + suffix, owner), magnetometerOffset("3mOff" + suffix, owner),
      frame("FrameNb" + suffix, owner), button("Button" + suffix, owner),
      battery("Battery" + suffix, owner), accelerometerGainIn("3aGain" + suffix, owner),
      accelerometerOffsetIn("3aOff" + suffix, owner), magnetometerGainIn("3mGain" + suffix, owner),
      magnetometerOffsetIn("3mOff" + suffix, owner), frameCounter(kFrameNumberMax, 0.0)
{
    shape(accelerometer, 1, 3);
    shape(accelerometerGain, 3, 3);
    shape(accelerometerOffset, 1, 3);
    shape(magnetometer, 1, 3);
    shape(magnetometerGain, 3, 3);
    shape(magnetometerOffset, 1, 3);
    shape(frame, 1, 3);
    shape(button, 1, 1);
    shape(battery, 1, 1);
    // Samples must flow whether or not anyone feeds calibration, so these inputs are set not to
    // block.
    for (Core::InputPin<CvxMatrixXd>* input :
         {&accelerometerGainIn, &accelerometerOffsetIn, &magnetometerGainIn, &magnetometerOffsetIn})
        input->setIsBlocking(false);
    batteryWindow.reset(1);
}

} // namespace Tmbl2
} // namespace Blocks
} // namespace Weft
