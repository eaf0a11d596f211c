// The calibration of generation-2 pods: read from and written into their
// EEPROM, and taken from the calibration inputs.
#include "Weft/Blocks/Tmbl2/FilterTMBL2.h"

#include "Tidelink/CalibrationValues.h"
#include "Weft/Blocks/BlockLog.h"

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
    const std::vector<double> values = Tidelink::decodeCalibration(buffer);
    gain.resize(3, 3);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            gain(row, column) = values.at(static_cast<std::size_t>(column * 3 + row));
}

void readOffset(Bytes& buffer, CvxMatrixXd& offset)
{
    const std::vector<double> values = Tidelink::decodeCalibration(buffer);
    offset.resize(1, 3);
    for (int column = 0; column < 3; ++column)
        offset(0, column) = values.at(static_cast<std::size_t>(column));
}

Bytes gainBytes(const CvxMatrixXd& gain)
{
    std::vector<double> values;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            values.push_back(gain(row, column));
    return Tidelink::encodeCalibration(values);
}

Bytes offsetBytes(const CvxMatrixXd& offset)
{
    return Tidelink::encodeCalibration({offset(0, 0), offset(0, 1), offset(0, 2)});
}

} // namespace

template <class Access> void FilterTMBL2::accessCalibration(const char* failure, Access access)
{
    if (_slotIndex.empty())
        throw Poco::RuntimeException("Could not find any sensor serial");
    for (const auto& entry : _slotIndex)
    {
        PodPinGroup2& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        try
        {
            if (!access(entry.first, group, pod(entry.first).eeprom()))
                continue;
            restorePodChannels();
            getController()->setRfChannel(0);
        }
        catch (const std::exception& error)
        {
            logBlockError(*this, failure + std::string(": ") + error.what());
            restorePodChannels();
            try
            {
                getController()->setRfChannel(0);
            }
            catch (...)
            {
                // The calibration failure is the one to report.
            }
            throw Poco::IOException(failure);
        }
    }
}

void FilterTMBL2::readCalib()
{
    accessCalibration("Error while reading Tmbl calib info",
                      [this](unsigned serial, PodPinGroup2& group, Tidelink::Tumblet2EEPROM& eeprom)
                      {
                          if (!group.accToRead && !group.magToRead)
                              return false;
                          tuneSinglePod(serial);
                          Bytes buffer;
                          if (group.accToRead)
                          {
                              eeprom.readAccelerometerGain(buffer);
                              readGain(buffer, group.readAccelerometerGain);
                              eeprom.readAccelerometerOffset(buffer);
                              readOffset(buffer, group.readAccelerometerOffset);
                              group.accRead = true;
                              group.accToRead = false;
                          }
                          if (group.magToRead)
                          {
                              eeprom.readMagnetometerGain(buffer);
                              readGain(buffer, group.readMagnetometerGain);
                              eeprom.readMagnetometerOffset(buffer);
                              readOffset(buffer, group.readMagnetometerOffset);
                              group.magRead = true;
                              group.magToRead = false;
                          }
                          return true;
                      });
}

void FilterTMBL2::writeCalib()
{
    accessCalibration(
        "Error while writing Tmbl calib info",
        [this](unsigned serial, PodPinGroup2& group, Tidelink::Tumblet2EEPROM& eeprom)
        {
            updateCalibrationPins(group);
            if (!group.accChanged && !group.magChanged)
                return false;
            tuneSinglePod(serial);
            if (group.accChanged)
            {
                eeprom.writeAccelerometerGain(gainBytes(group.accelerometerGain.data()));
                eeprom.writeAccelerometerOffset(offsetBytes(group.accelerometerOffset.data()));
                group.accChanged = false;
            }
            if (group.magChanged)
            {
                eeprom.writeMagnetometerGain(gainBytes(group.magnetometerGain.data()));
                eeprom.writeMagnetometerOffset(offsetBytes(group.magnetometerOffset.data()));
                group.magChanged = false;
            }
            return true;
        });
}

bool FilterTMBL2::takeCalibration(Core::InputPin<CvxMatrixXd>& input,
                                  Core::OutputPin<CvxMatrixXd>& output, int rows)
{
    if (!input.updateData())
        return false;
    const CvxMatrixXd& value = input.data(true);
    if (value.rows() != rows || value.cols() != 3)
    {
        logBlockError(*this, "Calibration on '" + input.getName() + "' must be " +
                                 std::to_string(rows) + " x 3, got " +
                                 std::to_string(value.rows()) + " x " +
                                 std::to_string(value.cols()) + ": dropped");
        return false;
    }
    output.data() = value;
    return true;
}

void FilterTMBL2::updateCalibrationPins(PodPinGroup2& group)
{
    if (group.accRead)
    {
        group.accelerometerGain.data() = group.readAccelerometerGain;
        group.accelerometerOffset.data() = group.readAccelerometerOffset;
        group.accRead = false;
    }
    if (group.magRead)
    {
        group.magnetometerGain.data() = group.readMagnetometerGain;
        group.magnetometerOffset.data() = group.readMagnetometerOffset;
        group.magRead = false;
    }
    // Each check runs: a value waits on every input that got one.
    const bool accGain = takeCalibration(group.accelerometerGainIn, group.accelerometerGain, 3);
    const bool accOffset =
        takeCalibration(group.accelerometerOffsetIn, group.accelerometerOffset, 1);
    const bool magGain = takeCalibration(group.magnetometerGainIn, group.magnetometerGain, 3);
    const bool magOffset = takeCalibration(group.magnetometerOffsetIn, group.magnetometerOffset, 1);
    group.accChanged = group.accChanged || accGain || accOffset;
    group.magChanged = group.magChanged || magGain || magOffset;
    for (Core::OutputPin<CvxMatrixXd>* output :
         {&group.accelerometerGain, &group.accelerometerOffset, &group.magnetometerGain,
          &group.magnetometerOffset})
        output->flush();
}

} // namespace Tmbl2
} // namespace Blocks
} // namespace Weft
