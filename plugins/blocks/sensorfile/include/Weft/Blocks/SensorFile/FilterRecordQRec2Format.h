// Records the data logger's raw samples into a recording of the logger's
// profile while "Record" is on: one record per pass in which the sample
// inputs all hold a value, the calibration inputs and the frame frequency in
// the header written before the first record.
//
// Locking: every property set holds the flow's disabler lock, so the
// handlers that open and close the file and remake the gyroscope pins never
// overlap a pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include "SensorFile/SensorFileConfig.h"
#include "SensorFile/SensorFileWriter.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterRecordQRec2Format : public Core::Filter
{
public:
    explicit FilterRecordQRec2Format(const std::string& name);
    ~FilterRecordQRec2Format() override;

    WEFT_BLOCK_TYPE(FilterRecordQRec2Format)
    void processData() override;

private:
    using Pin = Core::InputPin<CvxMatrixXd>;

    void recordValidator(const bool& record);
    void onRecordChanged();
    void onSaveGyroChanged();
    void createGyroPins();
    void removeGyroPins();
    void closeFile();

    // The pass, once "Record" is on.
    void recordSample();
    void prepareHeader();
    // Adds the accelerometer and magnetometer entries; whether it did, and
    // whether the four pins delivered values of the right shapes.
    bool addSensorCalibration(bool& delivered, bool& shapesRight);
    void addGyroCalibration(bool delivered, bool shapesRight, bool sensorEntriesAdded);
    // False, with one warning per recording, for a sample of other than
    // three elements: written by count it would shift the later columns.
    bool isTriple(const Pin& pin, const CvxMatrixXd& value);
    void writeSample(double counter, const CvxMatrixXd& acc, const CvxMatrixXd& mag,
                     const CvxMatrixXd* gyro, const CvxMatrixXd& button);

    Pin _acc;
    Pin _accGain;
    Pin _accOffset;
    Pin _mag;
    Pin _magGain;
    Pin _magOffset;
    Pin _frameNumber;
    Pin _button;
    // "3g", "3gGain", "3gOff" while "Save Gyro" is on.
    std::vector<std::unique_ptr<Pin>> _gyroPins;

    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _record;
    Core::ValueProperty<bool> _pause;
    Core::ValueProperty<bool> _saveGyro;
    Core::RangeProperty<int> _precision;
    Core::ValueProperty<unsigned int> _calibVersion;

    SensorFile::SensorFileWriter _writer;
    SensorFile::SensorFileConfig _config;
    // The calibration of the last header, in the order of the entries; kept
    // from one recording to the next, emptied for an input not linked.
    std::array<CvxMatrixXd, 6> _kept;
    bool _headerWritten = false;
    bool _sampleSizeWarned = false;
    // A write failure was logged; closing does not report it again.
    bool _writeFailed = false;
};

} // namespace Blocks
} // namespace Weft
