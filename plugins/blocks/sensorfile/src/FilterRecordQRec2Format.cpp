/*
 * Records samples of two or three sensors, a frame counter and a button into a file with a fixed
 * column layout. The Record switch opens and closes the file in its validator; processData then
 * writes a sample when the needed inputs have values. The header waits for the first such pass,
 * since it takes the calibration matrices and the sample frequency from the pins. _kept holds the
 * last accepted matrices across recordings, at 0 to 3 for the sensor pins and at 4 and 5 for the
 * gyro, as a fallback for a start without new ones.
 */
#include "Weft/Blocks/SensorFile/FilterRecordQRec2Format.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/SensorFile/BlockSetValue.h"
#include "Weft/Blocks/SensorFile/FileToWrite.h"
#include "Weft/Blocks/SensorFile/QRec2Profile.h"
#include "Weft/Core/Weft.h"

#include <Poco/DateTime.h>
#include <Poco/Exception.h>

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{
using RecordCallback = Core::AbstractProperty::ChangeCallback;
}

FilterRecordQRec2Format::FilterRecordQRec2Format(const std::string& name)
    : Filter(name, true), _acc("3a", this), _accGain("3aGain", this), _accOffset("3aOff", this),
      _mag("3m", this), _magGain("3mGain", this), _magOffset("3mOff", this),
      _frameNumber("FrameNumber", this), _button("Button", this),
      _fileName("File Name", &properties()), _record("Record", &properties()),
      _pause("Pause", &properties()), _saveGyro("Save Gyro", &properties()),
      _precision("Double Precision", &properties()), _calibVersion("Calib Version", &properties())
{
    setUpFileToWrite(_fileName);
    _record.setIsSerializable(false);
    _pause.setIsSerializable(false);
    _pause.set(false);
    _saveGyro.set(false);
    _precision.setMinimum(0);
    _precision.setMaximum(20);
    _precision.setStep(1);
    _precision.set(6);
    setReadOnly(_calibVersion, QRec2::kCalibVersion);

    _record.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterRecordQRec2Format::recordValidator));
    _record.setCallback(RecordCallback(this, &FilterRecordQRec2Format::onRecordChanged));
    _record.set(false);

    for (const QRec2::ProfileColumn& column : QRec2::profileColumns(false))
        _config.addColumn(column.name, column.typeCode);
    _saveGyro.setCallback(RecordCallback(this, &FilterRecordQRec2Format::onSaveGyroChanged));
    _saveGyro.set(false);
}

FilterRecordQRec2Format::~FilterRecordQRec2Format()
{
    closeFile();
    removeGyroPins();
}

// Opens the file while the new value is still being checked, so that a failure to open raises an
// exception instead of starting a recording without a file.
void FilterRecordQRec2Format::recordValidator(const bool& record)
{
    if (!record)
    {
        closeFile();
        // The matrices stay in _kept; what goes is the configuration's copy, which the next header
        // fills anew.
        _config.clearCalibData();
        _headerWritten = false;
        return;
    }
    const std::string path = fileToWrite(_fileName.get());
    // A repeated start on an open file keeps the flags, so the size warning is not logged twice in
    // one recording.
    if (!_writer.isOpen())
    {
        _sampleSizeWarned = false;
        _writeFailed = false;
    }
    _writer.open(path, _config, true, false);
    if (!_writer.isOpen())
        throw Poco::IOException("Problem while openning : " + path);
}

void FilterRecordQRec2Format::closeFile()
{
    closeRecording(_writer, *this, _writeFailed);
}

void FilterRecordQRec2Format::onRecordChanged()
{
    const bool recording = _record.get();
    // Pause can be changed just while recording. It is opened first in both cases, so that the
    // reset to false on a stop meets a writable property.
    _pause.setIsWritable(true);
    if (!recording)
    {
        _pause.set(false);
        _pause.setIsWritable(false);
    }
    _fileName.setIsWritable(!recording);
    _precision.setIsWritable(!recording);
    _saveGyro.setIsWritable(!recording);
}

// The columns follow the pins: INFO stays last.
void FilterRecordQRec2Format::onSaveGyroChanged()
{
    const bool gyro = _saveGyro.get();
    if (gyro)
        createGyroPins();
    else
        removeGyroPins();
    const std::size_t wanted = QRec2::profileColumns(gyro).size();
    // The layout already fits, as when the switch is set to the value it had.
    if (_config.getColumnCount() == wanted)
        return;
    // Appending the gyro columns would put them after INFO. The whole layout is taken out, by the
    // list that includes the gyro, and added again in order.
    for (const QRec2::ProfileColumn& column : QRec2::profileColumns(true))
        _config.removeColumn(column.name);
    for (const QRec2::ProfileColumn& column : QRec2::profileColumns(gyro))
        _config.addColumn(column.name, column.typeCode);
}

void FilterRecordQRec2Format::createGyroPins()
{
    removeGyroPins();
    // The order counts: recordSample takes the first of these as the sample, addGyroCalibration
    // the second as gain and the third as offset.
    for (const char* name : {"3g", "3gGain", "3gOff"})
        _gyroPins.push_back(std::make_unique<Pin>(name, this));
}

void FilterRecordQRec2Format::removeGyroPins()
{
    _gyroPins.clear();
}

void FilterRecordQRec2Format::processData()
{
    if (!_record.get())
        return;
    try
    {
        recordSample();
    }
    catch (const Poco::WriteFileException& e)
    {
        logBlockError(*this, e.displayText());
        // Set before the stop, because closeFile passes it on to closeRecording.
        _writeFailed = true;
        _record.set(false);
    }
}

void FilterRecordQRec2Format::recordSample()
{
    const bool frameAttached = _frameNumber.isAttached();
    Pin* gyro = _saveGyro.get() && !_gyroPins.empty() ? _gyroPins.front().get() : nullptr;
    // A value already taken stays held by its pin for the next pass.
    if (!_acc.updateData() || !_mag.updateData() || (gyro && !gyro->updateData()) ||
        !_button.updateData() || (frameAttached && !_frameNumber.updateData()))
        return;
    // Comes before the tests for empty values and for pause, so the header is written, and its
    // date taken, even if this sample is dropped.
    prepareHeader();
    const CvxMatrixXd& acc = _acc.data(true);
    const CvxMatrixXd& mag = _mag.data(true);
    const CvxMatrixXd& button = _button.data(true);
    if (acc.size() == 0 || mag.size() == 0 || button.size() == 0)
        return;
    // Without an attached frame number the counter column stays 0.
    double counter = 0.0;
    if (frameAttached)
    {
        const CvxMatrixXd& frame = _frameNumber.data(true);
        if (frame.size() == 0)
            return;
        counter = frame.data()[0];
    }
    const CvxMatrixXd* gyroValue = nullptr;
    if (gyro)
    {
        gyroValue = &gyro->data(true);
        if (gyroValue->size() == 0)
            return;
    }
    // Tested after the pins have been read, so a sample that arrives during a pause is read and
    // dropped.
    if (_pause.get())
        return;
    if (!isTriple(_acc, acc) || !isTriple(_mag, mag) || (gyro && !isTriple(*gyro, *gyroValue)))
        return;
    writeSample(counter, acc, mag, gyroValue, button);
}

bool FilterRecordQRec2Format::isTriple(const Pin& pin, const CvxMatrixXd& value)
{
    // Counts elements, so a 1x3 and a 3x1 value both pass. One flag serves the three sensor pins:
    // after the first warning, further wrong samples are dropped silently until the next
    // recording.
    if (value.size() == 3)
        return true;
    if (!_sampleSizeWarned)
        Core::Weft::log().warning()
            << "[" << getName() << "] a sample on \"" << pin.getName() << "\" has " << value.size()
            << " elements, 3 expected: dropped";
    _sampleSizeWarned = true;
    return false;
}

// The writer cuts each value to its column's type: the counter to 16 bits
// unsigned, the sensor values to 16 bits signed, the button to 8 bits.
void FilterRecordQRec2Format::writeSample(double counter, const CvxMatrixXd& acc,
                                          const CvxMatrixXd& mag, const CvxMatrixXd* gyro,
                                          const CvxMatrixXd& button)
{
    // The order has to match the columns: counter, acc, mag, gyro, button. That makes 1 + 3 + 3 +
    // 1 = 8 values, or 11 with the gyro.
    _writer.write<double>(counter);
    for (const CvxMatrixXd* sample : {&acc, &mag, gyro})
        if (sample)
            for (Eigen::Index i = 0; i < sample->size(); ++i)
                _writer.write<double>(sample->data()[i]);
    _writer.write<double>(button.data()[0]);
}

void FilterRecordQRec2Format::prepareHeader()
{
    if (_headerWritten)
        return;
    const Pin* sensorPins[] = {&_accGain, &_accOffset, &_magGain, &_magOffset};
    // A detached pin gives up its kept matrix, which also rules out the fallback for the other
    // three.
    for (std::size_t i = 0; i < 4; ++i)
        if (!sensorPins[i]->isAttached())
            _kept[i] = CvxMatrixXd();
    _config.setCalibDateTime(Poco::DateTime());
    _config.setCalibVersion(QRec2::kCalibVersion);
    bool delivered = false;
    bool shapesRight = false;
    const bool sensorEntriesAdded = addSensorCalibration(delivered, shapesRight);

    double frequency = 0.0;
    if (_frameNumber.isAttached() && _frameNumber.updateData())
    {
        const CvxMatrixXd& frame = _frameNumber.data(false);
        // A frame value of 3 elements carries the frequency in its last one: {120, 0, 200} gives
        // 200 here, and recordSample takes 120 as the counter. Other sizes leave the frequency at
        // 0.
        if (frame.size() == 3)
            frequency = frame.data()[2];
    }
    _config.setSampleFrequency(frequency);

    if (_saveGyro.get() && _gyroPins.size() == 3)
        addGyroCalibration(delivered, shapesRight, sensorEntriesAdded);
    _writer.writeHeader(_config);
    _headerWritten = true;
}

// Adds the four sensor entries together or not at all. delivered tells that the four pins had a
// value, shapesRight that these values also fit; addGyroCalibration uses both to choose its own
// route.
bool FilterRecordQRec2Format::addSensorCalibration(bool& delivered, bool& shapesRight)
{
    Pin* pins[] = {&_accGain, &_accOffset, &_magGain, &_magOffset};
    const auto attached = [](Pin* pin) { return pin->isAttached(); };
    const auto holdsValue = [](Pin* pin) { return pin->updateData(); };
    if (std::all_of(std::begin(pins), std::end(pins), attached) &&
        std::all_of(std::begin(pins), std::end(pins), holdsValue))
    {
        delivered = true;
        std::array<CvxMatrixXd, 4> values;
        for (std::size_t i = 0; i < 4; ++i)
            values[i] = pins[i]->data(true);
        shapesRight = true;
        for (std::size_t i = 0; i < 4; ++i)
            shapesRight = shapesRight && QRec2::hasCalibShape(i, values[i]);
        // Matrices of the wrong shape do not fall back on the kept ones: the header goes out
        // without sensor entries. _kept is unchanged, since the copy comes after this test.
        if (!shapesRight)
            return false;
        std::copy(values.begin(), values.end(), _kept.begin());
    }
    else if (std::any_of(_kept.begin(), _kept.begin() + 4,
                         [](const CvxMatrixXd& kept) { return kept.size() == 0; }))
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        _config.addCalibData(QRec2::calibEntryNames()[i], _kept[i]);
    return true;
}

// Gyro entries go in just beside the sensor entries. New ones need delivered and right shapes
// throughout; kept ones need sensorEntriesAdded. With good sensor matrices and a new gyro gain of
// the wrong shape, the header holds the four sensor entries alone.
void FilterRecordQRec2Format::addGyroCalibration(bool delivered, bool shapesRight,
                                                 bool sensorEntriesAdded)
{
    Pin& gain = *_gyroPins[1];
    Pin& offset = *_gyroPins[2];
    if (!gain.isAttached())
        _kept[4] = CvxMatrixXd();
    if (!offset.isAttached())
        _kept[5] = CvxMatrixXd();
    if (delivered && gain.isAttached() && offset.isAttached() && gain.updateData() &&
        offset.updateData())
    {
        const CvxMatrixXd gainValue = gain.data(true);
        const CvxMatrixXd offsetValue = offset.data(true);
        if (!shapesRight || !QRec2::hasCalibShape(4, gainValue) ||
            !QRec2::hasCalibShape(5, offsetValue))
            return;
        _kept[4] = gainValue;
        _kept[5] = offsetValue;
    }
    else if (!sensorEntriesAdded || _kept[4].size() == 0 || _kept[5].size() == 0)
        return;
    _config.addCalibData(QRec2::calibEntryNames()[4], _kept[4]);
    _config.addCalibData(QRec2::calibEntryNames()[5], _kept[5]);
}

} // namespace Blocks
} // namespace Weft
