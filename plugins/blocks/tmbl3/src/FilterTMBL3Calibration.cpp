// The calibration of generation-3 pods: read from and written into their
// EEPROM, taken from the calibration inputs, and moved between the pods'
// current and manufacturer areas.
#include "Weft/Blocks/Tmbl3/FilterTMBL3.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Tmbl3
{
namespace
{

using Matrix = Tidelink::Tumblet3EEPROM::Matrix;
using Vector = Tidelink::Tumblet3EEPROM::Vector;

constexpr int kAcc = Tidelink::Tumblet3EEPROM::ACCELEROMETER;
constexpr int kMag = Tidelink::Tumblet3EEPROM::MAGNETOMETER;
constexpr int kGyro = Tidelink::Tumblet3EEPROM::GYROSCOPE;
// The pod stores the accelerometer gain for "4g"; per "Acc mode" index.
constexpr double kAccGainFactors[] = {0.5, 1.0, 2.0};

// Gains cross as nine row-major values, shown 3 x 3; offsets 1 x 3.
void toOutput(const Matrix& gain, CvxMatrixXd& out, double factor = 1.0)
{
    out.resize(3, 3);
    // k / 3 is the row and k % 3 the column, so value 5 goes to row 1, column 2. gainOf() uses the
    // same mapping in the other direction.
    for (int k = 0; k < 9; ++k)
        out(k / 3, k % 3) = gain[static_cast<std::size_t>(k)] * factor;
}

void toOutput(const Vector& offset, CvxMatrixXd& out)
{
    out.resize(1, 3);
    for (int i = 0; i < 3; ++i)
        out(0, i) = offset[static_cast<std::size_t>(i)];
}

// The outputs keep their shapes: the inputs take only 3 x 3 and 1 x 3.
Matrix gainOf(const CvxMatrixXd& gain, double factor = 1.0)
{
    Matrix values{};
    for (int k = 0; k < 9; ++k)
        values[static_cast<std::size_t>(k)] = gain(k / 3, k % 3) * factor;
    return values;
}

// Reads three columns without a check, so the matrix must be at least 1 x 3.
Vector offsetOf(const CvxMatrixXd& offset)
{
    return {offset(0, 0), offset(0, 1), offset(0, 2)};
}

} // namespace

// Multiply a stored gain by this to show it, and divide a shown gain by it to store it. In "8g" a
// stored 1.5 is shown as 3.0. The factors are powers of two, so the round trip adds no rounding
// error in the normal range of a double. An index outside the table leaves the gain unscaled.
double FilterTMBL3::accGainFactor() const
{
    const unsigned mode = _accMode.get();
    return mode < 3 ? kAccGainFactors[mode] : 1.0;
}

// Finds the group by way of the slot; a serial without a slot is reported as an I/O error.
PodPinGroup3& FilterTMBL3::groupOf(unsigned serial)
{
    const auto found = _slotIndex.find(serial);
    if (found == _slotIndex.end())
        throw Poco::IOException("Error while accessing the tmbl");
    return *_pinGroups[static_cast<std::size_t>(found->second)];
}

// Copies from the image already in memory and leaves the outputs of unselected sensors untouched.
// It neither flushes pins nor changes flags; the callers do both as their case requires.
void FilterTMBL3::showCalibration(const Tidelink::Tumblet3EEPROM& eeprom, PodPinGroup3& group,
                                  bool acc, bool mag, bool gyro)
{
    Matrix gain;
    Vector offset;
    if (acc)
    {
        eeprom.getMatrix(kAcc, gain);
        toOutput(gain, group.accelerometerGain.data(), accGainFactor());
        eeprom.getVector(kAcc, offset);
        toOutput(offset, group.accelerometerOffset.data());
    }
    if (mag)
    {
        eeprom.getMatrix(kMag, gain);
        toOutput(gain, group.magnetometerGain.data());
        eeprom.getVector(kMag, offset);
        toOutput(offset, group.magnetometerOffset.data());
    }
    if (gyro)
    {
        eeprom.getMatrix(kGyro, gain);
        toOutput(gain, group.gyroscopeGain.data());
        eeprom.getVector(kGyro, offset);
        toOutput(offset, group.gyroscopeOffset.data());
    }
}

// Works through the pods in the order of _slotIndex and skips those with nothing marked. An
// exception that leaves the loop keeps the later pods marked, while those already read are not
// read again by the next call.
void FilterTMBL3::readCalib()
{
    if (_slotIndex.empty())
        throw Poco::RuntimeException("Could not find any sensor serial");
    for (const auto& entry : _slotIndex)
    {
        PodPinGroup3& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        if (!group.accToRead && !group.magToRead && !group.gyroToRead)
            continue;
        onSinglePod(entry.first, "Error while reading Tmbl calib info",
                    [&]
                    {
                        Tidelink::Tumblet3EEPROM& eeprom = pod(entry.first).eeprom();
                        eeprom.readCalibration();
                        // The flags select what is shown: after a change of "Acc mode" just the
                        // accelerometer outputs are replaced, and the other sensors' values stay.
                        showCalibration(eeprom, group, group.accToRead, group.magToRead,
                                        group.gyroToRead);
                        // Cleared after the last step that can throw, so a failed read stays
                        // marked for the next call.
                        group.accToRead = group.magToRead = group.gyroToRead = false;
                    });
        // Flushes the values just read and takes in any calibration waiting on the inputs.
        updateCalibrationPins(group);
    }
}

// Pods are written one at a time, and a pod without changed sensors is not contacted. If one
// fails, the pods written before it keep their new calibration and have their changed flags
// cleared.
void FilterTMBL3::writeCalib()
{
    if (_slotIndex.empty())
        throw Poco::RuntimeException("Could not find any sensor serial");
    for (const auto& entry : _slotIndex)
    {
        PodPinGroup3& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        // Comes before the flags are tested, because taking in a waiting input is what marks a
        // sensor as changed.
        updateCalibrationPins(group);
        if (!group.accChanged && !group.magChanged && !group.gyroChanged)
            continue;
        onSinglePod(entry.first, "Error while writing Tmbl calib info",
                    [&]
                    {
                        Tidelink::Tumblet3& target = pod(entry.first);
                        Tidelink::Tumblet3EEPROM& eeprom = target.eeprom();
                        // The image is filled from the pod first, since the loop below replaces
                        // the changed sensors and leaves the rest of it as read.
                        eeprom.readCalibration();
                        // Read once, so that all sensors written in this round carry the same
                        // temperature in their stamps.
                        const double temperature = target.readTemperature();
                        const struct
                        {
                            bool changed;
                            int sensor;
                            const CvxMatrixXd& gain;
                            // The gain and offset are references to the group's output data, so
                            // nothing is copied until the loop below uses them.
                            const CvxMatrixXd& offset;
                            // Undoes the scaling of the display, and so differs from 1 for the
                            // accelerometer alone: in "8g" a shown 3.0 is written as 3.0 * 0.5 =
                            // 1.5, and in "2g" the factor is 2.
                            double factor;
                        } sensors[] = {{group.accChanged, kAcc, group.accelerometerGain.data(),
                                        group.accelerometerOffset.data(), 1.0 / accGainFactor()},
                                       {group.magChanged, kMag, group.magnetometerGain.data(),
                                        group.magnetometerOffset.data(), 1.0},
                                       {group.gyroChanged, kGyro, group.gyroscopeGain.data(),
                                        group.gyroscopeOffset.data(), 1.0}};
                        for (const auto& sensor : sensors)
                        {
                            if (!sensor.changed)
                                continue;
                            eeprom.setStamp(sensor.sensor, temperature);
                            eeprom.setMatrix(sensor.sensor, gainOf(sensor.gain, sensor.factor));
                            eeprom.setVector(sensor.sensor, offsetOf(sensor.offset));
                        }
                        eeprom.writeCalibration();
                        // Only now: a failed write keeps the new values waiting for the next try.
                        group.accChanged = group.magChanged = group.gyroChanged = false;
                    });
    }
}

// Acts on the one pod chosen by "Sensor Index", unlike the copy below, which goes through all
// pods.
void FilterTMBL3::onResetCalibToManufacturer()
{
    if (_slotIndex.empty())
        throw Poco::RuntimeException("Could not find any sensor serial");
    const char* const failure = "Restore manufacturing calibration data failed, please try again";
    const auto index = static_cast<std::size_t>(_sensorIndex.get());
    // The index is used on the serial list and on the pods, so it has to be valid for both. A
    // negative value becomes very large in the cast to std::size_t and is refused here too.
    if (index >= _podSerials.size() || index >= _pods.size())
        throw Poco::IOException(failure);
    const unsigned serial = _podSerials[index];
    PodPinGroup3& group = groupOf(serial);
    onSinglePod(serial, failure,
                [&]
                {
                    Tidelink::Tumblet3EEPROM& eeprom = _pods[index]->eeprom();
                    eeprom.restoreFromManufacturer(true, true, true);
                    showCalibration(eeprom, group, true, true, true);
                    // The restored values replace any that were waiting to be written, so a later
                    // writeCalib() must not write this pod again. The outputs are up to date as
                    // well, which makes another read unnecessary.
                    group.accChanged = group.magChanged = group.gyroChanged = false;
                    group.accToRead = group.magToRead = group.gyroToRead = false;
                });
    updateCalibrationPins(group);
}

void FilterTMBL3::onCopyCalibToManufacturer()
{
    if (_slotIndex.empty())
        throw Poco::RuntimeException("Could not find any sensor serial");
    // The value in _podIndex is a position in _pods, not a slot, so the pin group is looked up by
    // serial.
    for (const auto& entry : _podIndex)
    {
        PodPinGroup3& group = groupOf(entry.first);
        onSinglePod(entry.first,
                    "Copying current calib data to manufacturing failed, please try again",
                    [&]
                    {
                        Tidelink::Tumblet3EEPROM& eeprom =
                            _pods[static_cast<std::size_t>(entry.second)]->eeprom();
                        eeprom.copyToManufacturer(true, true, true);
                        // Shows all three sensors from the image after the copy, so the pins then
                        // hold the image's values, with the accelerometer gain scaled to "Acc
                        // mode".
                        showCalibration(eeprom, group, true, true, true);
                    });
        updateCalibrationPins(group);
    }
}

void FilterTMBL3::updateCalibrationPins(PodPinGroup3& group)
{
    // The work is done by the group, which is handed this block as its argument. It runs after
    // each decoded frame and in all four calibration commands.
    group.updateCalibration(*this);
}

} // namespace Tmbl3
} // namespace Blocks
} // namespace Weft
