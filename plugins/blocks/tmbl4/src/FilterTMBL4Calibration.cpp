// The calibration of generation-4 pods: their calibration sector read into
// the calibration outputs, new values taken from the calibration inputs and
// the sector written back whole.
#include "Weft/Blocks/Tmbl4/FilterTMBL4.h"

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
    // Nine values give three rows and three values give one; the value at index 5 of a gain lands
    // in row 1, column 2.
    const int rows = static_cast<int>(N / 3);
    matrix.resize(rows, 3);
    for (std::size_t at = 0; at < N; ++at)
        matrix(static_cast<int>(at / 3), static_cast<int>(at % 3)) = values[at];
}

// The caller names N, since it cannot be deduced from the matrix. The size is not checked here:
// the matrix must have three columns and at least N / 3 rows.
template <std::size_t N> std::array<double, N> fromMatrix(const CvxMatrixXd& matrix)
{
    std::array<double, N> values{};
    for (std::size_t at = 0; at < N; ++at)
        values[at] = matrix(static_cast<int>(at / 3), static_cast<int>(at % 3));
    return values;
}

} // namespace

void FilterTMBL4::readCalib()
{
    for (const auto& entry : _slotIndex)
    {
        // The index maps a serial to its slot, and the slot number picks the pin group, so both
        // must describe the same list of pods.
        PodPinGroup4& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        onSinglePod(entry.first, "Error while reading Tmbl calib info",
                    [&]
                    {
                        Tidelink::Tumblet4EEPROM& eeprom = pod(entry.first).eeprom();
                        // One sector read comes before all six getters, so the gains and offsets
                        // belong to the same reading.
                        eeprom.readSector(kSector);
                        // Both buffers are reused for the three sensors, so each must be copied
                        // into its output before the next getter overwrites it.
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
                    });
        // Publishes the values just read. New calibration waiting on the inputs is taken in after
        // the read and therefore wins over the pod's own values.
        updateCalibrationPins(group);
    }
}

void FilterTMBL4::writeCalib()
{
    for (const auto& entry : _slotIndex)
    {
        PodPinGroup4& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        // Must precede the test of the flags: values that reached the inputs since the last frame
        // would otherwise be missed by this write.
        updateCalibrationPins(group);
        // A pod without new calibration is skipped before any radio traffic.
        if (!group.accChanged && !group.magChanged && !group.gyroChanged)
            continue;
        onSinglePod(entry.first, "Error while writing Tmbl calib info",
                    [&]
                    {
                        Tidelink::Tumblet4EEPROM& eeprom = pod(entry.first).eeprom();
                        // The sector is written whole, so it is first loaded from the pod; the
                        // sensors without new values then keep what the pod holds.
                        eeprom.readSector(kSector);
                        // Gain and offset go together even if only one of them is new; the other
                        // is written as it stands in its output. The same holds for the other two
                        // sensors.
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
                        // Sends all changed sensors in one write. If it throws, the flags below
                        // stay set.
                        eeprom.writeSector(kSector);
                        // Only now: a failed write keeps the new values waiting for the next try.
                        group.accChanged = group.magChanged = group.gyroChanged = false;
                    });
    }
}

void FilterTMBL4::updateCalibrationPins(PodPinGroup4& group)
{
    group.updateCalibration(*this);
}

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
