// The calibration of generation-4 pods: their calibration sector read into
// the calibration outputs, new values taken from the calibration inputs and
// the sector written back whole.
#include "Weft/Blocks/Tmbl4/FilterTMBL4.h"

#include "Weft/Blocks/BlockLog.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Tmbl4
{
namespace
{

using Gain = Tidelink::Tumblet4EEPROM::Gain;
using Offset = Tidelink::Tumblet4EEPROM::Offset;
constexpr int kSector = Tidelink::Tumblet4EEPROM::kCalibrationSector;

// Outputs hold gains as 3 x 3 and offsets as 1 x 3, row-major as the sector's getters.
template <std::size_t N> void toMatrix(const std::array<double, N>& values, CvxMatrixXd& matrix)
{
    const int rows = static_cast<int>(N / 3);
    matrix.resize(rows, 3);
    for (std::size_t at = 0; at < N; ++at)
        matrix(static_cast<int>(at / 3), static_cast<int>(at % 3)) = values[at];
}

template <std::size_t N> std::array<double, N> fromMatrix(const CvxMatrixXd& matrix)
{
    std::array<double, N> values{};
    for (std::size_t at = 0; at < N; ++at)
        values[at] = matrix(static_cast<int>(at / 3), static_cast<int>(at % 3));
    return values;
}

} // namespace

template <class Access> void FilterTMBL4::accessCalibration(const char* failure, Access access)
{
    for (const auto& entry : _slotIndex)
    {
        PodPinGroup4& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        try
        {
            access(entry.first, group);
        }
        catch (const std::exception& error)
        {
            logBlockError(*this, failure + std::string(": ") + error.what());
            restorePodChannels();
            try
            {
                if (getController())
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

void FilterTMBL4::readCalib()
{
    accessCalibration("Error while reading Tmbl calib info",
                      [this](unsigned serial, PodPinGroup4& group)
                      {
                          Tidelink::Tumblet4EEPROM& eeprom = pod(serial).eeprom();
                          tuneSinglePod(serial);
                          eeprom.readSector(kSector);
                          Gain gain;
                          Offset offset;
                          eeprom.getAccGain(gain, true);
                          toMatrix(gain, group.accelerometerGain.data());
                          eeprom.getAccOffset(offset, true);
                          toMatrix(offset, group.accelerometerOffset.data());
                          eeprom.getMagGain(gain, true);
                          toMatrix(gain, group.magnetometerGain.data());
                          eeprom.getMagOffset(offset, true);
                          toMatrix(offset, group.magnetometerOffset.data());
                          eeprom.getGyroGain(gain, true);
                          toMatrix(gain, group.gyroscopeGain.data());
                          eeprom.getGyroOffset(offset, true);
                          toMatrix(offset, group.gyroscopeOffset.data());
                          restorePodChannels();
                          getController()->setRfChannel(0);
                          updateCalibrationPins(group);
                      });
}

void FilterTMBL4::writeCalib()
{
    accessCalibration("Error while writing Tmbl calib info",
                      [this](unsigned serial, PodPinGroup4& group)
                      {
                          updateCalibrationPins(group);
                          if (!group.accChanged && !group.magChanged && !group.gyroChanged)
                              return;
                          Tidelink::Tumblet4EEPROM& eeprom = pod(serial).eeprom();
                          tuneSinglePod(serial);
                          eeprom.readSector(kSector);
                          if (group.accChanged)
                          {
                              eeprom.setAccGain(fromMatrix<9>(group.accelerometerGain.data()));
                              eeprom.setAccOffset(fromMatrix<3>(group.accelerometerOffset.data()));
                          }
                          if (group.magChanged)
                          {
                              eeprom.setMagGain(fromMatrix<9>(group.magnetometerGain.data()));
                              eeprom.setMagOffset(fromMatrix<3>(group.magnetometerOffset.data()));
                          }
                          if (group.gyroChanged)
                          {
                              eeprom.setGyroGain(fromMatrix<9>(group.gyroscopeGain.data()));
                              eeprom.setGyroOffset(fromMatrix<3>(group.gyroscopeOffset.data()));
                          }
                          eeprom.writeSector(kSector);
                          // Only now: a failed write keeps the new values waiting for the next try.
                          group.accChanged = group.magChanged = group.gyroChanged = false;
                          restorePodChannels();
                          getController()->setRfChannel(0);
                      });
}

void FilterTMBL4::updateCalibrationPins(PodPinGroup4& group)
{
    group.updateCalibration(*this);
}

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
