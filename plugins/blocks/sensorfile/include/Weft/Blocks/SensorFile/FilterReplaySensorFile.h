// Plays a sensor file back into a flow: a loaded file gives one output pin per
// group of columns (or per name typed by the user) and one per calibration
// entry; while "Replay" is on each pass outputs the next row, stamped and
// paced by the file's frame counter or time column, or by a fixed delay.
//
// Locking: _mutex guards _busy and is held for the whole of a pass; loading
// and remaking pins set _busy for their duration, and a pass that finds it set
// does nothing.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PacedWait.h"
#include "Weft/Blocks/SensorFile/ColumnGrouping.h"
#include "Weft/Blocks/SensorFile/ReplayClock.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include "SensorFile/SensorFileConfig.h"
#include "SensorFile/SensorFileReader.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterReplaySensorFile : public Core::Filter
{
public:
    explicit FilterReplaySensorFile(const std::string& name);
    ~FilterReplaySensorFile() override;

    WEFT_BLOCK_TYPE(FilterReplaySensorFile)
    void processData() override;

private:
    using Pins = std::vector<std::unique_ptr<Core::OutputPin<CvxMatrixXd>>>;
    class BusyScope;

    void onAutoDetectChanged();
    void checkManualColumnNames(const std::string& text);
    void checkManualCalibNames(const std::string& text);
    void onManualNamesChanged();
    void onBinaryChanged();
    void loadFile();
    void checkReplay(const bool& replay);
    void onReplayChanged();
    void onFileTimeStampChanged();
    void checkTimeStampColName(const std::string& text);

    void resetReplay();
    void openFile();
    void makeManualPins();
    void removeDataPins();
    void removeCalibPins();
    void createAutoDataPins();
    void createAutoCalibPins();
    void createManualDataPins();
    void createManualCalibPins();
    void fillManualCalibPins();
    void flushCalibPins();
    void setWritableLocks(bool replaying);

    // The pass (FilterReplaySensorFilePass.cpp), under _mutex.
    void replayRow();
    std::size_t timeStampPosition();
    double rowStamp(std::size_t position) const;
    // Copies the row into the data pins and flushes them; nothing when a
    // pin's name is not a column of the file.
    void outputRow();

    Core::ValueProperty<bool> _autoDetect;
    Core::RangeProperty<int> _minSize;
    Core::ValueProperty<std::string> _manualColumnNames;
    Core::ValueProperty<std::string> _manualCalibNames;
    Core::ValueProperty<bool> _binary;
    Core::FileNameProperty _loadFile;
    Core::CommandProperty _reloadFile;
    Core::ValueProperty<double> _frequencyShown;
    Core::ValueProperty<unsigned int> _calibVersion;
    Core::ValueProperty<bool> _replay;
    Core::ValueProperty<bool> _pause;
    Core::ValueProperty<bool> _autoReplay;
    Core::EnumProperty<std::string> _timeStampMode;
    Core::ValueProperty<bool> _fileTimeStamp;
    Core::ValueProperty<std::string> _timeStampColName;
    Core::RangeProperty<int> _sampleDelay;
    Core::ValueProperty<bool> _quickProcess;

    std::mutex _mutex;
    // Nested reconfigurations (pins removed within a load) count up.
    int _busy = 0;

    Pins _dataPins;
    Pins _calibPins;
    std::vector<ColumnGroup> _groups;
    SensorFile::SensorFileReader _reader;
    SensorFile::SensorFileConfig _config;
    std::vector<std::string> _manualColumns;
    std::vector<std::string> _manualCalibs;
    std::string _timeStampColumn;
    std::vector<double> _row;
    double _frequency = 0.0;
    ReplayClock _clock;
    PacedWait _wait;
    bool _parametersChanged = false;
};

} // namespace Blocks
} // namespace Weft
