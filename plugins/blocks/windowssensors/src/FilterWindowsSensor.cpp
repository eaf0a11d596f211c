/*
 * Shows one system sensor as a block: the user picks it in _id, and its reports leave through _out
 * as one-row matrices. Reports arrive through onSensorData on the service's thread, which fills
 * the row under _dataLock and signals _dataReady; processData waits for that signal and flushes
 * the row. On the property side, refreshSensorProperties moves the subscription when the choice
 * changes and shows what the handler reports, and the two apply methods write a setting and then
 * refresh. Choice 0 stands for no sensor, so choice n belongs to list position n - 1 of the
 * manager.
 */
#include "Weft/Blocks/WindowsSensors/FilterWindowsSensor.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Blocks/WindowsSensors/WindowsSensorManager.h"
#include "Weft/Core/Synchronizer.h"
#include "WindowsSensor/SensorHandler.h"

#include <cmath>
#include <limits>

using namespace WindowsSensor;
using Weft::Core::AbstractProperty;

namespace
{

// A number shown in an int property: truncated toward zero, within int.
int truncatedInt(double value)
{
    // Written as a negation so that NaN also gives 0, along with zero and negative numbers.
    if (!(value > 0))
        return 0;
    // Converting a double beyond the range of int is undefined, so large values stop at the
    // maximum; 16.9 passes both checks and gives 16.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(value));
}

} // namespace

FilterWindowsSensor::FilterWindowsSensor(const std::string& name)
    : Filter(name, true), _out("out", this), _id("id", &properties()),
      _enableData("enableData", &properties()), _readProperties("readProperties", &properties()),
      _effectiveCS("effectiveCS", &properties()), _requestCS("requestCS", &properties()),
      _effectiveRI("effectiveRI", &properties()), _requestRI("requestRI", &properties()),
      _minimumRI("minimumRI", &properties()), _manufacturer("manufacturer", &properties()),
      _model("model", &properties()), _serial("serial", &properties()),
      _friendlyName("friedlyName", &properties()), _description("description", &properties()),
      _type("type", &properties()), _sensorCount("sensorCount", &properties())
{
    _enableData.set(true);
    Weft::Blocks::setRange(_effectiveCS, 0.0, std::numeric_limits<double>::max(), 0.0, 0.0);
    Weft::Blocks::setRange(_effectiveRI, 0, std::numeric_limits<int>::max(), 0, 0);
    // Must be choice 0 before the block registers, since sensors are appended from then on and
    // handlerOf counts them from 1.
    _id.addChoice("None");
    // The properties from here on mirror the sensor and are filled again by a refresh, so they are
    // not stored.
    _effectiveCS.setIsSerializable(false);
    _effectiveRI.setIsSerializable(false);
    _minimumRI.setIsSerializable(false);
    for (const auto* text :
         {&_manufacturer, &_model, &_serial, &_friendlyName, &_description, &_type})
        text->setIsSerializable(false);
    _sensorCount.setIsSerializable(false);
    _sensorCount.set(0);
    _sensorCount.setIsWritable(false);

    _id.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterWindowsSensor::refreshSensorProperties));
    _readProperties.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterWindowsSensor::refreshSensorProperties));
    // The request properties only trigger: the number sent is the one in _effectiveCS or
    // _effectiveRI. Those two have no callback, so showing a value read from the sensor does not
    // write it back.
    _requestCS.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterWindowsSensor::applyChangeSensitivity));
    _requestRI.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterWindowsSensor::applyReportInterval));

    WindowsSensorManager::instance().registerBlock(this);

    _enableData.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterWindowsSensor::onEnableDataChanged));
    _enableData.set(true);
    refreshSensorProperties();
}

FilterWindowsSensor::~FilterWindowsSensor()
{
    // Once removed, the handler delivers nothing more to this block.
    if (SensorHandler* handler = _enableData.get() ? handlerOf(_id.get()) : nullptr)
        handler->removeClient(this);
    // Comes last because the manager holds its connection only while blocks exist, and the handler
    // used above lives no longer than that connection.
    WindowsSensorManager::instance().unregisterBlock(this);
}

void FilterWindowsSensor::processData()
{
    // Waits at most 5 ms for a report, so a silent sensor does not hold up the caller.
    if (!_dataReady.tryWait(5))
        return;
    Poco::Mutex::ScopedLock lock(_dataLock);
    _out.flush(_timeStamp);
}

// The list position is ignored: the entry is appended, so choices match positions only because
// sensors are announced in list order.
void FilterWindowsSensor::addSensorEntry(const std::string& name, unsigned)
{
    Weft::Core::Synchronizer::DisablerLocker lock(_id.getSynchronizer(), nullptr);
    _id.addChoice(name);
    _sensorCount.setIsWritable(true);
    // "None" is not counted: with two sensors there are three choices, and the count is 2.
    _sensorCount.set(static_cast<int>(_id.getChoices().size()) - 1);
    _sensorCount.setIsWritable(false);
}

void FilterWindowsSensor::onSensorData(int count, const double* values)
{
    // The time stamp is the last number, so an empty report would make the code read before the
    // array.
    if (count < 1)
        return;
    Poco::Mutex::ScopedLock lock(_dataLock);
    // The time stamp gets no column, while event flags add one at the end. A report of 4 numbers
    // gives 3 columns, or 4 with flags, and values[3] becomes the time stamp.
    const int columns = count - 1 + (_hasEventColumn ? 1 : 0);
    CvxMatrixXd& row = _out.data();
    row.resize(1, columns);
    for (int i = 0; i < count - 1; ++i)
        row(0, i) = values[i];
    if (_hasEventColumn)
    {
        row(0, columns - 1) = _eventFlags;
        _eventFlags = 0;
    }
    _timeStamp = values[count - 1];
    _dataReady.set();
}

void FilterWindowsSensor::onSensorEvent(unsigned flags)
{
    Poco::Mutex::ScopedLock lock(_dataLock);
    // Flags gather until the next report carries them out, so flags 1 and 2 arriving between two
    // reports appear as 3.
    _eventFlags |= flags;
}

// Also runs with an unchanged choice, after a setting was written or on _readProperties; it then
// only reads again and leaves the subscription alone.
void FilterWindowsSensor::refreshSensorProperties()
{
    const unsigned id = _id.get();
    const bool changed = id != _previousId;
    const bool enabled = _enableData.get();
    const Weft::Core::ValueProperty<std::string>* texts[] = {
        &_manufacturer, &_model, &_serial, &_friendlyName, &_description, &_type};
    _effectiveCS.setIsWritable(true);
    _effectiveRI.setIsWritable(true);
    _minimumRI.setIsWritable(true);
    for (const auto* text : texts)
        text->setIsWritable(true);

    // The old sensor is dropped before _hasEventColumn changes, so none of its reports is laid out
    // for the new one.
    if (_previousId > 0 && changed && enabled)
    {
        if (SensorHandler* previous = handlerOf(_previousId))
            previous->removeClient(this);
    }
    SensorHandler* handler = handlerOf(id);
    if (handler)
    {
        {
            // The lock ends before the handler's properties are read. Reports come in with the
            // handler's mutex held and then take _dataLock, so taking the two in the opposite
            // order could deadlock.
            Poco::Mutex::ScopedLock lock(_dataLock);
            _hasEventColumn = handler->hasEventColumn();
        }
        showNumbers(handler);
        showText(_manufacturer, handler->getStringProperty(SENSOR_PROPERTY_MANUFACTURER));
        showText(_model, handler->getStringProperty(SENSOR_PROPERTY_MODEL));
        showText(_serial, handler->getStringProperty(SENSOR_PROPERTY_SERIAL_NUMBER));
        showText(_friendlyName, handler->getStringProperty(SENSOR_PROPERTY_FRIENDLY_NAME));
        showText(_description, handler->getStringProperty(SENSOR_PROPERTY_DESCRIPTION));
        _type.set(handler->getSensorTypeName());
        // Subscribing comes after _hasEventColumn is set, so the first report already has the
        // right columns.
        if (changed && enabled)
            handler->addClient(this);
    }
    else
    {
        {
            Poco::Mutex::ScopedLock lock(_dataLock);
            _hasEventColumn = false;
        }
        for (const auto* text : texts)
            text->set(std::string());
        showNumbers(nullptr);
    }
    _previousId = id;
    // Relies on showNumbers having run in either branch, as it decides whether the two requests
    // are writable. It also leaves the effective values writable or locked, which is why they are
    // not locked again below.
    _readProperties.setIsWritable(_requestCS.isWritable() || _requestRI.isWritable());
    _minimumRI.setIsWritable(false);
    for (const auto* text : texts)
        text->setIsWritable(false);
}

void FilterWindowsSensor::showNumbers(SensorHandler* handler)
{
    // The pointer leads into the handler's cache and holds only until the same key is read again,
    // so the number is copied at once. Null means the sensor lacks the setting: 0 is shown and
    // both its properties are locked.
    const double* sensitivity =
        handler ? handler->getNumberProperty(SENSOR_PROPERTY_CHANGE_SENSITIVITY) : nullptr;
    _effectiveCS.set(sensitivity ? *sensitivity : 0.0);
    _effectiveCS.setIsWritable(sensitivity != nullptr);
    _requestCS.setIsWritable(sensitivity != nullptr);

    const double* interval =
        handler ? handler->getNumberProperty(SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL) : nullptr;
    _effectiveRI.set(interval ? truncatedInt(*interval) : 0);
    _effectiveRI.setIsWritable(interval != nullptr);
    _requestRI.setIsWritable(interval != nullptr);

    const double* minimum =
        handler ? handler->getNumberProperty(SENSOR_PROPERTY_MIN_REPORT_INTERVAL) : nullptr;
    _minimumRI.set(minimum ? truncatedInt(*minimum) : 0);
}

void FilterWindowsSensor::showText(const Weft::Core::ValueProperty<std::string>& property,
                                   const std::string* text)
{
    property.set(text ? *text : std::string());
}

void FilterWindowsSensor::applyChangeSensitivity()
{
    SensorHandler* handler = handlerOf(_id.get());
    if (!handler)
        return;
    // What the sensor accepted shows in the refresh.
    handler->setNumberProperty(SENSOR_PROPERTY_CHANGE_SENSITIVITY, _effectiveCS.get());
    refreshSensorProperties();
}

void FilterWindowsSensor::applyReportInterval()
{
    SensorHandler* handler = handlerOf(_id.get());
    if (!handler)
        return;
    handler->setNumberProperty(SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL,
                               static_cast<std::uint32_t>(_effectiveRI.get()));
    // The result of the write is not checked; the refresh replaces the typed number with the one
    // the handler reports.
    refreshSensorProperties();
}

// Covers switching while the choice stays the same; refreshSensorProperties checks the same flag
// when the choice changes.
void FilterWindowsSensor::onEnableDataChanged()
{
    SensorHandler* handler = handlerOf(_id.get());
    if (!handler)
        return;
    if (_enableData.get())
        handler->addClient(this);
    else
        handler->removeClient(this);
}

SensorHandler* FilterWindowsSensor::handlerOf(unsigned id) const
{
    // Choice 0 is caught first because id is unsigned and 0 - 1 would wrap to a huge position.
    // Choice 1 is position 0.
    return id == 0 ? nullptr : WindowsSensorManager::instance().getHandler(id - 1);
}
