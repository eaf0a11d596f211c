#include "WindowsSensor/SensorHandler.h"

namespace WindowsSensor
{

SensorHandler::~SensorHandler()
{
    detach();
}

void SensorHandler::detach()
{
    Sensor::Ptr held;
    {
        Poco::Mutex::ScopedLock lock(_mutex);
        held.swap(_sensor);
    }
    // Outside the lock: removing the sink waits for a report being handed over.
    if (held)
        held->setEventSink(nullptr);
}

void SensorHandler::attach(const SensorId& id, Sensor* sensor, SensorEvents* sink)
{
    {
        Poco::Mutex::ScopedLock lock(_mutex);
        _id = id;
        _sensor = Sensor::Ptr(sensor, true);
        if (_sensor)
            _sensor->setEventSink(sink);
        // A sensor that returns while clients wait resumes their data.
        setDataEventsEnabledLocked(_dataEventsEnabled);
    }
    for (PropertyKey key :
         {SENSOR_PROPERTY_MANUFACTURER, SENSOR_PROPERTY_MODEL, SENSOR_PROPERTY_SERIAL_NUMBER,
          SENSOR_PROPERTY_FRIENDLY_NAME, SENSOR_PROPERTY_DESCRIPTION})
        getStringProperty(key);
}

const std::string* SensorHandler::getStringProperty(PropertyKey key)
{
    Poco::Mutex::ScopedLock lock(_mutex);
    auto cached = _textCache.find(key);
    if (cached != _textCache.end())
        return &cached->second;
    if (!_sensor)
        return nullptr;
    PropertyValue value;
    if (!succeeded(_sensor->getProperty(key, value)))
        return nullptr;
    const auto* text = std::get_if<std::string>(&value);
    if (!text)
        return nullptr;
    return &(_textCache[key] = *text);
}

const double* SensorHandler::getNumberProperty(PropertyKey key)
{
    if (key != SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL &&
        key != SENSOR_PROPERTY_MIN_REPORT_INTERVAL)
        return nullptr;
    Sensor::Ptr held = sensor();
    PropertyValue value;
    if (!held || !succeeded(held->getProperty(key, value)))
        return nullptr;
    const auto* number = std::get_if<std::uint32_t>(&value);
    return number ? cacheNumber(key, *number) : nullptr;
}

SensorType SensorHandler::getSensorType()
{
    Sensor::Ptr held = sensor();
    SensorType type = SensorType::None;
    Poco::Mutex::ScopedLock lock(_mutex);
    if (held && succeeded(held->getType(type)))
        _sensorType = type;
    return _sensorType;
}

std::string SensorHandler::getSensorTypeName()
{
    return sensorTypeName(getSensorType());
}

HRESULT SensorHandler::setNumberProperty(PropertyKey key, double value)
{
    if (!sensor())
        return E_POINTER;
    if (key != SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL)
        return E_NOTIMPL;
    return applyProperty(key, static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
}

HRESULT SensorHandler::onDataUpdated(const DataReport*)
{
    return E_NOTIMPL;
}

HRESULT SensorHandler::onEvent(SensorEvent, const PropertyValues*)
{
    return E_NOTIMPL;
}

void SensorHandler::addClient(SensorClient* client)
{
    Poco::Mutex::ScopedLock lock(_mutex);
    const bool first = _clients.empty();
    _clients.insert(client);
    if (!first)
        return;
    if (_sensor)
        subscribeData();
    _dataEventsEnabled = true;
}

void SensorHandler::removeClient(SensorClient* client)
{
    Poco::Mutex::ScopedLock lock(_mutex);
    _clients.erase(client);
    if (!_clients.empty())
        return;
    if (_sensor)
        stateChangesOnly(*_sensor);
    _dataEventsEnabled = false;
}

HRESULT SensorHandler::setDataEventsEnabled(bool enabled)
{
    Poco::Mutex::ScopedLock lock(_mutex);
    return setDataEventsEnabledLocked(enabled);
}

HRESULT SensorHandler::setDataEventsEnabledLocked(bool enabled)
{
    _dataEventsEnabled = enabled;
    if (!_sensor)
        return E_POINTER;
    return enabled ? subscribeData() : stateChangesOnly(*_sensor);
}

void SensorHandler::publish(int count, const double* values)
{
    Poco::Mutex::ScopedLock lock(_mutex);
    for (SensorClient* client : _clients)
        client->onSensorData(count, values);
}

void SensorHandler::notifyEventFlags(unsigned flags)
{
    Poco::Mutex::ScopedLock lock(_mutex);
    for (SensorClient* client : _clients)
        client->onSensorEvent(flags);
}

HRESULT SensorHandler::subscribeData()
{
    Sensor::Ptr held = sensor();
    if (!held)
        return E_POINTER;
    return held->setEventInterest({SENSOR_EVENT_STATE_CHANGED, SENSOR_EVENT_DATA_UPDATED});
}

Sensor::Ptr SensorHandler::sensor() const
{
    Poco::Mutex::ScopedLock lock(_mutex);
    return _sensor;
}

const double* SensorHandler::cacheNumber(PropertyKey key, double value)
{
    Poco::Mutex::ScopedLock lock(_mutex);
    double& cached = _numberCache[key];
    cached = value;
    return &cached;
}

HRESULT SensorHandler::applyProperty(PropertyKey key, const PropertyValue& value)
{
    Sensor::Ptr held = sensor();
    if (!held)
        return E_POINTER;
    PropertyResults results;
    HRESULT result = held->setProperties({{key, value}}, results);
    if (result == S_FALSE && results.count(key))
        result = results.at(key);
    return result;
}

HRESULT SensorHandler::stateChangesOnly(Sensor& sensor)
{
    return sensor.setEventInterest({SENSOR_EVENT_STATE_CHANGED});
}

} // namespace WindowsSensor
