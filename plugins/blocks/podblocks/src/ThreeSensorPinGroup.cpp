/*
 * Bundles the pins of one three-sensor pod: measurements, calibration outputs and the inputs that
 * can replace that calibration. The constructor gives the matrices their shapes, and
 * updateCalibration later moves new input values to the outputs and records which sensor changed.
 */
#include "Weft/Blocks/PodBlocks/ThreeSensorPinGroup.h"

#include "Weft/Blocks/PodBlocks/CalibrationInput.h"

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{
namespace
{

// Highest frame number before the count returns to 0. The step from 65535 to 0 is then counted as
// -65535 + 65536 = 1 frame, not as a loss.
constexpr int kFrameNumberMax = 65535;

} // namespace

// Each calibration input shares its name with the matching output. The frame counter starts with
// rate 0.0, which makes it count frames without adding up elapsed time.
ThreeSensorPinGroup::ThreeSensorPinGroup(Core::PinManager* owner, const std::string& suffix)
    : accelerometer("3a" + suffix, owner), accelerometerGain("3aGain" + suffix, owner),
      accelerometerOffset("3aOff" + suffix, owner), magnetometer("3m" + suffix, owner),
      magnetometerGain("3mGain" + suffix, owner), magnetometerOffset("3mOff" + suffix, owner),
      gyroscope("3g" + suffix, owner), gyroscopeGain("3gGain" + suffix, owner),
      gyroscopeOffset("3gOff" + suffix, owner), accelerometerGainIn("3aGain" + suffix, owner),
      accelerometerOffsetIn("3aOff" + suffix, owner), magnetometerGainIn("3mGain" + suffix, owner),
      magnetometerOffsetIn("3mOff" + suffix, owner), gyroscopeGainIn("3gGain" + suffix, owner),
      gyroscopeOffsetIn("3gOff" + suffix, owner), frameCounter(kFrameNumberMax, 0.0)
{
    // Rows are 1x3 and gains 3x3 from the start, so the outputs have their proper shape before any
    // calibration arrives.
    for (Core::OutputPin<CvxMatrixXd>* row : {&accelerometer, &accelerometerOffset, &magnetometer,
                                              &magnetometerOffset, &gyroscope, &gyroscopeOffset})
        row->data() = CvxMatrixXd::Zero(1, 3);
    for (Core::OutputPin<CvxMatrixXd>* gain :
         {&accelerometerGain, &magnetometerGain, &gyroscopeGain})
        gain->data() = CvxMatrixXd::Zero(3, 3);
    for (Core::InputPin<CvxMatrixXd>* input :
         {&accelerometerGainIn, &accelerometerOffsetIn, &magnetometerGainIn, &magnetometerOffsetIn,
          &gyroscopeGainIn, &gyroscopeOffsetIn})
        input->setIsBlocking(false);
    batteryWindow.reset(1);
}

void ThreeSensorPinGroup::updateCalibration(const Core::Filter& block)
{
    struct Sensor
    {
        Core::InputPin<CvxMatrixXd>& gainIn;
        Core::OutputPin<CvxMatrixXd>& gain;
        Core::InputPin<CvxMatrixXd>& offsetIn;
        Core::OutputPin<CvxMatrixXd>& offset;
        // A reference to the group's own flag, so it can be written through the const table below.
        bool& changed;
    };
    const Sensor sensors[] = {
        {accelerometerGainIn, accelerometerGain, accelerometerOffsetIn, accelerometerOffset,
         accChanged},
        {magnetometerGainIn, magnetometerGain, magnetometerOffsetIn, magnetometerOffset,
         magChanged},
        {gyroscopeGainIn, gyroscopeGain, gyroscopeOffsetIn, gyroscopeOffset, gyroChanged}};
    for (const Sensor& sensor : sensors)
    {
        // Both run: a value waits on every input that got one.
        const bool gain = takeCalibrationInput(block, sensor.gainIn, sensor.gain, 3);
        // The last argument matches the row count of the target: 3 for a gain, 1 for an offset.
        const bool offset = takeCalibrationInput(block, sensor.offsetIn, sensor.offset, 1);
        // The flag is only ever raised here; an update without new input keeps an earlier change
        // pending.
        sensor.changed = sensor.changed || gain || offset;
    }
    // Flushing waits until all six inputs have been handled, and it happens on every call, changed
    // or not.
    for (const Sensor& sensor : sensors)
    {
        sensor.gain.flush();
        sensor.offset.flush();
    }
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
