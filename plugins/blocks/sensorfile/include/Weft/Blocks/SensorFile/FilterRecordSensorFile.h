// Records the matrices reaching its numbered inputs into a sensor file, one
// row per pass in which every input holds a value, while "Record" is on. An
// optional time-stamp input fills the first column; calibration inputs give
// the named matrices of the file's calibration section.
//
// Locking: _mutex guards _busy and is held for the whole of a pass; a
// reconfiguration (pins, properties, opening and closing) sets _busy for its
// duration, and a pass that finds it set does nothing.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SensorFile/InputBundleGroup.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include "SensorFile/CalibData.h"
#include "SensorFile/SensorFileConfig.h"
#include "SensorFile/SensorFileWriter.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterRecordSensorFile : public Core::Filter
{
public:
    using InputPinCvx = InputBundle;

    explicit FilterRecordSensorFile(const std::string& name);
    ~FilterRecordSensorFile() override;

    WEFT_BLOCK_TYPE(FilterRecordSensorFile)
    void processData() override;

    // The labels of the data inputs' types; a label's file type code is its
    // index plus 2.
    static const std::vector<std::string>& typeNames();

private:
    class BusyScope;

    void checkRecord(const bool& record);
    void onRecordChanged();
    void onSaveTimestampChanged();
    void onPinsNumberChanged();
    void onCalibPinsNumberChanged();
    void resize(InputBundleGroup& group, unsigned int& count, int wanted);

    // Every name property in use holds a name; refuses the first that does not.
    void checkNames() const;
    // The data columns of the file, and whether the names and types may change.
    void updateColumns(bool recording);
    void setRecordingLocks(bool recording);

    // The pass, under _mutex.
    void recordRow();
    void writeHeaderOnce();
    void addCalibEntries();
    void closeFile();

    Core::ValueProperty<bool> _binary;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _record;
    Core::ValueProperty<bool> _saveTimestamp;
    Core::ValueProperty<double> _freq;
    Core::ValueProperty<unsigned int> _calibVersion;
    Core::RangeProperty<int> _precision;
    Core::RangeProperty<int> _pinsNumber;
    Core::RangeProperty<int> _calibPinsNumber;

    std::mutex _mutex;
    bool _busy = false;

    SensorFile::SensorFileWriter _writer;
    SensorFile::SensorFileConfig _config;
    std::vector<std::string> _columnNames;
    std::vector<int> _columnTypes;
    std::vector<double> _rowValues;

    std::unique_ptr<InputPinCvx> _timeStampPin;
    InputBundleGroup _dataPins;
    InputBundleGroup _calibPins;
    // The last matrix received on each calibration input; empty: none yet.
    std::vector<CvxMatrixXd> _lastCalibValues;
    unsigned int _dataPinCount = 0;
    unsigned int _calibPinCount = 0;

    bool _headerWritten = false;
    // One warning per recording for rows that do not fit the columns.
    bool _columnCountWarned = false;
    // A write failure was logged; closing does not report it again.
    bool _writeFailed = false;
};

} // namespace Blocks
} // namespace Weft
