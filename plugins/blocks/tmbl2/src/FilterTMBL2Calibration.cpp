// The calibration of generation-2 pods: read from and written into their
// EEPROM, and taken from the calibration inputs.
#include "Weft/Blocks/Tmbl2/FilterTMBL2.h"

#include "Tidelink/CalibrationValues.h"
#include "Weft/Blocks/PodBlocks/CalibrationInput.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Tmbl2
{
namespace
{

using Bytes = Tidelink::Tumblet2EEPROM::Bytes;

// Gains lie in the EEPROM column by column; offsets as a row.
void readGain(Bytes& buffer, CvxMatrixXd& gain)
{
    // Fewer than nine decoded values make at() below throw instead of reading past the end.
    const std::vector<double> values = Tidelink::decodeCalibration(buffer);
    gain.resize(3, 3);
    // Value 3 is the first of the second column and lands in (0, 1). gainBytes must keep the same
    // order, or a gain written and read back comes out transposed.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            gain(row, column) = values.at(static_cast<std::size_t>(column * 3 + row));
}

// Needs at least three values, as at() throws on fewer; they become one row of three.
void readOffset(Bytes& buffer, CvxMatrixXd& offset)
{
    const std::vector<double> values = Tidelink::decodeCalibration(buffer);
    offset.resize(1, 3);
    for (int column = 0; column < 3; ++column)
        offset(0, column) = values.at(static_cast<std::size_t>(column));
}

// The inverse of readGain: the values go out column by column, so the gain must already be 3 x 3.
Bytes gainBytes(const CvxMatrixXd& gain)
{
    std::vector<double> values;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            values.push_back(gain(row, column));
    return Tidelink::encodeCalibration(values);
}

// Expects a row of at least three elements, the shape readOffset produces.
Bytes offsetBytes(const CvxMatrixXd& offset)
{
    return Tidelink::encodeCalibration({offset(0, 0), offset(0, 1), offset(0, 2)});
}

} // namespace

// Reads the calibration of every listed pod that still has some to read. The values go into the
// group's read fields, not into its outputs; updateCalibrationPins moves them over, called for the
// next decoded frame or by writeCalib. Throws when no pod is listed.
void FilterTMBL2::readCalib()
{
    if (_slotIndex.empty())
        throw Poco::RuntimeException("Could not find any sensor serial");
    for (const auto& entry : _slotIndex)
    {
        // The map leads from the pod to the index of its pin group.
        PodPinGroup2& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        // Pods already read are passed over, so after a failure a repeated call goes on with what
        // is left.
        if (!group.accToRead && !group.magToRead)
            continue;
        onSinglePod(entry.first, "Error while reading Tmbl calib info",
                    [&]
                    {
                        Tidelink::Tumblet2EEPROM& eeprom = pod(entry.first).eeprom();
                        Bytes buffer;
                        if (group.accToRead)
                        {
                            eeprom.readAccelerometerGain(buffer);
                            readGain(buffer, group.readAccelerometerGain);
                            eeprom.readAccelerometerOffset(buffer);
                            readOffset(buffer, group.readAccelerometerOffset);
                            // Set only after both gain and offset have been read. If the offset
                            // read throws, the pair stays marked as to be read, and the outputs do
                            // not get a new gain with an old offset.
                            group.accRead = true;
                            group.accToRead = false;
                        }
                        // Independent of the accelerometer: a failure here keeps the accelerometer
                        // values that were read just before.
                        if (group.magToRead)
                        {
                            eeprom.readMagnetometerGain(buffer);
                            readGain(buffer, group.readMagnetometerGain);
                            eeprom.readMagnetometerOffset(buffer);
                            readOffset(buffer, group.readMagnetometerOffset);
                            group.magRead = true;
                            group.magToRead = false;
                        }
                    });
    }
}

// Writes calibration that came in through the inputs into the pods, a sensor at a time. Values
// only read from a pod do not count as changed, so they are not written back on their own. Throws
// when no pod is listed.
void FilterTMBL2::writeCalib()
{
    if (_slotIndex.empty())
        throw Poco::RuntimeException("Could not find any sensor serial");
    for (const auto& entry : _slotIndex)
    {
        PodPinGroup2& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        // Must come first: it brings waiting inputs into the outputs, which are what is written,
        // and sets the flags tested next.
        updateCalibrationPins(group);
        if (!group.accChanged && !group.magChanged)
            continue;
        onSinglePod(
            entry.first, "Error while writing Tmbl calib info",
            [&]
            {
                Tidelink::Tumblet2EEPROM& eeprom = pod(entry.first).eeprom();
                // Gain and offset are written together even if only one changed. With a new offset
                // alone, the gain written is the one the output holds.
                if (group.accChanged)
                {
                    eeprom.writeAccelerometerGain(gainBytes(group.accelerometerGain.data()));
                    eeprom.writeAccelerometerOffset(offsetBytes(group.accelerometerOffset.data()));
                    // Cleared after both writes, so a write that throws leaves the pair marked for
                    // the next call.
                    group.accChanged = false;
                }
                if (group.magChanged)
                {
                    eeprom.writeMagnetometerGain(gainBytes(group.magnetometerGain.data()));
                    eeprom.writeMagnetometerOffset(offsetBytes(group.magnetometerOffset.data()));
                    group.magChanged = false;
                }
            });
    }
}

// Brings a group's calibration outputs up to date in a fixed order: values read from the pod, then
// values from the inputs, then the flush. A value given on an input therefore wins over one read
// from the pod in the same call.
void FilterTMBL2::updateCalibrationPins(PodPinGroup2& group)
{
    if (group.accRead)
    {
        group.accelerometerGain.data() = group.readAccelerometerGain;
        group.accelerometerOffset.data() = group.readAccelerometerOffset;
        // Taken once; otherwise each later frame would put the old read values over newer ones
        // from the inputs.
        group.accRead = false;
    }
    if (group.magRead)
    {
        group.magnetometerGain.data() = group.readMagnetometerGain;
        group.magnetometerOffset.data() = group.readMagnetometerOffset;
        group.magRead = false;
    }
    // Each check runs: a value waits on every input that got one.
    const bool accGain = PodBlocks::takeCalibrationInput(*this, group.accelerometerGainIn,
                                                         group.accelerometerGain, 3);
    const bool accOffset = PodBlocks::takeCalibrationInput(*this, group.accelerometerOffsetIn,
                                                           group.accelerometerOffset, 1);
    const bool magGain =
        PodBlocks::takeCalibrationInput(*this, group.magnetometerGainIn, group.magnetometerGain, 3);
    const bool magOffset = PodBlocks::takeCalibrationInput(*this, group.magnetometerOffsetIn,
                                                           group.magnetometerOffset, 1);
    // Adds to the flag and does not replace it: this runs for each decoded frame, and a change
    // taken earlier must stay marked until writeCalib has written it.
    group.accChanged = group.accChanged || accGain || accOffset;
    group.magChanged = group.magChanged || magGain || magOffset;
    // Flushed even when nothing changed, so calibration is sent along with each decoded frame.
    for (Core::OutputPin<CvxMatrixXd>* output :
         {&group.accelerometerGain, &group.accelerometerOffset, &group.magnetometerGain,
          &group.magnetometerOffset})
        output->flush();
}

} // namespace Tmbl2
} // namespace Blocks
} // namespace Weft
