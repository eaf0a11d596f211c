/*
 * Records a table: a pass joins the elements of the inputs, after an optional time stamp, into one
 * row of a sensor file. checkRecord, the validator of the Record switch, checks the names, opens
 * or closes the file and rebuilds the column lists; recordRow writes the header before the first
 * row and then a row when the inputs have values. The mutex and the _busy flag it guards keep
 * passes and reconfigurations apart: a pass that finds the flag set returns without touching the
 * inputs.
 */
#include "Weft/Blocks/SensorFile/FilterRecordSensorFile.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/NameList.h"
#include "Weft/Blocks/SensorFile/CalibEntries.h"
#include "Weft/Blocks/SensorFile/FileToWrite.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/Weft.h"

#include <Poco/DateTime.h>
#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{

namespace
{

const char* const kNotCompatible = "Column type is not compatible with SensorFile format";

// The order is tied to timeStampTypeCode, which takes index 0 as DOUBLE.
const std::vector<std::string> kTimeStampTypes = {"DOUBLE", "UINT32"};

// The code is the position in typeNames plus 2: UCHAR at 0 gives 2, UINT32 at 4 gives 6, DOUBLE at
// 7 gives 9. A name inserted before the end of that list would shift the codes after it.
int dataTypeCode(unsigned int index)
{
    if (index >= FilterRecordSensorFile::typeNames().size())
        throw Poco::DataFormatException(kNotCompatible);
    return static_cast<int>(index) + 2;
}

int timeStampTypeCode(unsigned int index)
{
    if (index >= kTimeStampTypes.size())
        throw Poco::DataFormatException(kNotCompatible);
    // These are the codes that dataTypeCode gives for DOUBLE and UINT32.
    return index == 0 ? 9 : 6;
}

bool holdsNoName(const Core::ValueProperty<std::string>& property)
{
    return splitNames(property.get()).empty();
}

} // namespace

// Marks the block busy for one reconfiguration, also when it ends by an exception.
class FilterRecordSensorFile::BusyScope
{
public:
    // The lock is held just to change the flag, but taking it waits for a row in progress, since
    // processData holds it for the whole row. The flag does not count, so scopes must not be
    // nested: the inner one would clear it for the outer.
    explicit BusyScope(FilterRecordSensorFile& block) : _block(block)
    {
        std::lock_guard<std::mutex> lock(_block._mutex);
        _block._busy = true;
    }
    ~BusyScope()
    {
        std::lock_guard<std::mutex> lock(_block._mutex);
        _block._busy = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    FilterRecordSensorFile& _block;
};

const std::vector<std::string>& FilterRecordSensorFile::typeNames()
{
    static const std::vector<std::string> names = {"UCHAR", "CHAR",   "USHORT", "SHORT",  "UINT32",
                                                   "INT32", "FLOAT",  "DOUBLE", "BOOL",   "UINT8",
                                                   "INT8",  "UINT16", "INT16",  "UINT64", "INT64"};
    return names;
}

FilterRecordSensorFile::FilterRecordSensorFile(const std::string& name)
    : Filter(name, true), _binary("Binary", &properties()), _fileName("File Name", &properties()),
      _record("Record", &properties()), _saveTimestamp("Save Timestamp", &properties()),
      _freq("Freq", &properties()), _calibVersion("Calib Version", &properties()),
      _precision("Double Precision", &properties()), _pinsNumber("Pins Number", &properties()),
      _calibPinsNumber("Calib Pins Number", &properties()),
      _dataPins(*this, _pinsNumber, {"input#", "ColNames#", "ColTypes#"}, typeNames()),
      _calibPins(*this, _calibPinsNumber, calibInputNames(), calibTypeNames())
{
    setUpFileToWrite(_fileName);

    _record.setIsSerializable(false);
    _record.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterRecordSensorFile::checkRecord));
    _record.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterRecordSensorFile::onRecordChanged));
    _record.set(false);

    _saveTimestamp.setIsSerializable(true);
    _saveTimestamp.set(false);
    _saveTimestamp.setCallback(Core::AbstractProperty::ChangeCallback(
        this, &FilterRecordSensorFile::onSaveTimestampChanged));

    _binary.set(false);
    _freq.set(200.0);
    _calibVersion.setIsWritable(true);
    _calibVersion.set(2);
    _calibVersion.setIsWritable(false);

    for (const Core::RangeProperty<int>* range : {&_precision, &_pinsNumber, &_calibPinsNumber})
    {
        range->setMinimum(0);
        range->setMaximum(20);
        range->setStep(1);
    }
    _precision.set(6);
    _pinsNumber.set(0);
    _pinsNumber.setIsSerializable(true);
    _pinsNumber.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterRecordSensorFile::onPinsNumberChanged));
    _calibPinsNumber.set(0);
    _calibPinsNumber.setIsSerializable(true);
    _calibPinsNumber.setCallback(Core::AbstractProperty::ChangeCallback(
        this, &FilterRecordSensorFile::onCalibPinsNumberChanged));
}

FilterRecordSensorFile::~FilterRecordSensorFile()
{
    closeFile();
}

// Names are checked before the file is touched, so that a refused start
// leaves an earlier recording as it was.
void FilterRecordSensorFile::checkRecord(const bool& record)
{
    BusyScope busy(*this);
    if (record)
    {
        const std::string path = fileToWrite(_fileName.get());
        checkNames();
        _writer.open(path, _config, _binary.get(), false);
        if (!_writer.isOpen())
            throw Poco::IOException("Problem while openning : " + path);
        // Setting Record to true again during a recording keeps the flags; they are reset while
        // the header is still to come.
        if (!_headerWritten)
        {
            _columnCountWarned = false;
            _writeFailed = false;
        }
    }
    else
    {
        closeFile();
        _headerWritten = false;
    }
    updateColumns(record);
}

void FilterRecordSensorFile::closeFile()
{
    if (!_writer.isOpen())
        return;
    closeRecording(_writer, *this, _writeFailed);
    // Emptied for the next recording, whose header adds its columns and calibration entries from
    // the start.
    _config.clear();
}

void FilterRecordSensorFile::checkNames() const
{
    if (_saveTimestamp.get() && _timeStampPin && holdsNoName(_timeStampPin->nameProperty()))
        throw Poco::IOException("TimeStamp Col Name is empty!");
    for (const InputBundleGroup* group : {&_dataPins, &_calibPins})
    {
        for (std::size_t i = 0; i < group->size(); ++i)
        {
            const Core::ValueProperty<std::string>& name = (*group)[i].nameProperty();
            // The message carries the property's own name, so the user sees which input lacks a
            // column name.
            if (holdsNoName(name))
                throw Poco::IOException(name.getName() + " is empty!");
        }
    }
}

void FilterRecordSensorFile::updateColumns(bool recording)
{
    _columnNames.clear();
    _columnTypes.clear();
    if (_saveTimestamp.get() && _timeStampPin)
        _timeStampPin->setWritable(!recording);
    _dataPins.setWritable(!recording);
    _calibPins.setWritable(!recording);
    for (std::size_t i = 0; i < _dataPins.size(); ++i)
    {
        const int code = dataTypeCode(_dataPins[i].typeProperty().get());
        // One input can stand for several columns: a text that splits into three names gives three
        // columns with the same type code. The time stamp is not in these lists; writeHeaderOnce
        // adds its column ahead of them.
        for (const std::string& name : splitNames(_dataPins[i].nameProperty().get()))
        {
            _columnNames.push_back(name);
            _columnTypes.push_back(code);
        }
    }
}

void FilterRecordSensorFile::onRecordChanged()
{
    BusyScope busy(*this);
    setRecordingLocks(_record.get());
}

void FilterRecordSensorFile::setRecordingLocks(bool recording)
{
    _fileName.setIsWritable(!recording);
    _saveTimestamp.setIsWritable(!recording);
    _precision.setIsWritable(!recording);
    _pinsNumber.setIsWritable(!recording);
    _calibPinsNumber.setIsWritable(!recording);
}

void FilterRecordSensorFile::onSaveTimestampChanged()
{
    BusyScope busy(*this);
    Core::PropertyBag& bag = properties();
    // What follows the time stamp in the bag is taken out and registered again, so that a new time
    // stamp input, made in between, comes before it. Putting back runs in the opposite order:
    // frequency, version, precision, data inputs, calibration inputs.
    _calibPins.takeOut();
    _dataPins.takeOut();
    bag.unregisterProperty(_precision);
    bag.unregisterProperty(_calibVersion);
    bag.unregisterProperty(_freq);
    if (!_saveTimestamp.get())
        _timeStampPin.reset();
    else if (!_timeStampPin)
        _timeStampPin = std::make_unique<InputPinCvx>(
            *this, InputBundle::Names{"TimeStampPin", "TimeStampColName", "TimeStampColType"},
            kTimeStampTypes);
    bag.registerProperty(_freq);
    bag.registerProperty(_calibVersion);
    bag.registerProperty(_precision);
    _dataPins.putBack();
    _calibPins.putBack();
}

void FilterRecordSensorFile::onPinsNumberChanged()
{
    resize(_dataPins, _dataPinCount, _pinsNumber.get());
}

void FilterRecordSensorFile::onCalibPinsNumberChanged()
{
    resize(_calibPins, _calibPinCount, _calibPinsNumber.get());
    // Drops the values of removed inputs, so that an input added later starts without a leftover.
    if (_lastCalibValues.size() > _calibPins.size())
        _lastCalibValues.resize(_calibPins.size());
}

void FilterRecordSensorFile::resize(InputBundleGroup& group, unsigned int& count, int wanted)
{
    BusyScope busy(*this);
    // Data inputs go before the calibration group in the bag.
    const bool data = &group == &_dataPins;
    if (data)
        _calibPins.takeOut();
    group.resize(static_cast<std::size_t>(wanted));
    if (data)
        _calibPins.putBack();
    count = static_cast<unsigned int>(wanted);
}

void FilterRecordSensorFile::processData()
{
    if (!_record.get() || !_writer.isOpen() || _dataPins.size() == 0)
        return;
    // Carries the failure out of the locked block. The stop runs checkRecord, whose BusyScope
    // locks the same std::mutex, and a thread must not lock that twice.
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_busy)
            return;
        try
        {
            recordRow();
        }
        catch (const Poco::WriteFileException& e)
        {
            logBlockError(*this, e.displayText());
            failed = true;
        }
    }
    // Outside the pass's lock: stopping reconfigures the block.
    if (failed)
    {
        // Set before the stop, as closeFile hands the flag to closeRecording.
        _writeFailed = true;
        _record.set(false);
    }
}

void FilterRecordSensorFile::recordRow()
{
    // A pass that returned early may have left a partial row here.
    _rowValues.clear();
    writeHeaderOnce();
    if (_config.getColumnCount() == 0)
        return;
    if (_saveTimestamp.get() && _timeStampPin)
    {
        Core::InputPin<CvxMatrixXd>& pin = _timeStampPin->pin();
        if (!pin.updateData())
            return;
        const CvxMatrixXd& stamp = pin.data(true);
        if (stamp.size() == 0)
            return;
        // The time stamp has one column, so just its first element is used.
        _rowValues.push_back(stamp(0, 0));
    }
    for (std::size_t i = 0; i < _dataPins.size(); ++i)
    {
        Core::InputPin<CvxMatrixXd>& pin = _dataPins[i].pin();
        if (!pin.updateData())
            return;
        const CvxMatrixXd& value = pin.data(true);
        if (value.size() == 0)
            return;
        // Row-major storage: the elements row by row.
        _rowValues.insert(_rowValues.end(), value.data(), value.data() + value.size());
    }
    // The names fix the column count, the pins the value count: a time stamp with inputs of 3 and
    // 2x2 elements gives 1 + 3 + 4 = 8 values and needs 8 columns. Another count drops the row,
    // with one warning per recording.
    if (_rowValues.size() != _config.getColumnCount())
    {
        if (!_columnCountWarned)
            Core::Weft::log().warning() << "SensorFileError : check col number.";
        _columnCountWarned = true;
        return;
    }
    _writer.writeRow(_rowValues.data(), _rowValues.size());
}

// Runs on the first pass after a start, before the inputs are read, so a header can be written
// even if no row follows.
void FilterRecordSensorFile::writeHeaderOnce()
{
    if (_headerWritten)
        return;
    _config.setSampleFrequency(_freq.get());
    _config.setPrecision(static_cast<unsigned short>(_precision.get()));
    // The column order has to be the order in which recordRow collects values: time stamp first,
    // then the data inputs by index. firstName gives one name even if the text holds several, to
    // match the single value.
    if (_saveTimestamp.get() && _timeStampPin)
        _config.addColumn(firstName(_timeStampPin->nameProperty().get()),
                          timeStampTypeCode(_timeStampPin->typeProperty().get()));
    for (std::size_t i = 0; i < _columnNames.size(); ++i)
        _config.addColumn(_columnNames[i], _columnTypes[i]);
    _config.setCalibDateTime(Poco::DateTime());
    _config.setCalibVersion(2);
    // Calibration entries are part of the header, so they go in before writeHeader.
    addCalibEntries();
    _writer.writeHeader(_config);
    _headerWritten = true;
}

void FilterRecordSensorFile::addCalibEntries()
{
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    Blocks::addCalibEntries(_calibPins, _lastCalibValues, _config, kNotCompatible);
}

} // namespace Blocks
} // namespace Weft
