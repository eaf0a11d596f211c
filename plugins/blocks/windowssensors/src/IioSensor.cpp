#include "WindowsSensor/IioSensor.h"

#include "WindowsSensor/SensorFields.h"

#include <algorithm>
#include <cmath>

namespace WindowsSensor
{

namespace
{

// A report read from the device files when a field is asked for.
class IioReport : public DataReport
{
public:
    IioReport(const IioDevice& device, Poco::Timestamp::UtcTimeVal ticks)
        : _device(device), _ticks(ticks)
    {
    }

    HRESULT getSensorValue(DataField field, PropertyValue& value) const override
    {
        value = std::monostate();
        if (field == SENSOR_DATA_TYPE_TIMESTAMP)
        {
            value = static_cast<std::uint64_t>(_ticks);
            return S_OK;
        }
        auto read = _device.field(field);
        if (!read)
            return E_FAIL;
        value = std::move(*read);
        return S_OK;
    }

private:
    const IioDevice& _device;
    const Poco::Timestamp::UtcTimeVal _ticks;
};

} // namespace

IioSensor::IioSensor(const std::string& folder, const SensorId& id) : _device(folder), _id(id) {}

HRESULT IioSensor::getId(SensorId& id) const
{
    id = _id;
    return S_OK;
}

HRESULT IioSensor::getType(SensorType& type) const
{
    type = _device.getType();
    return S_OK;
}

HRESULT IioSensor::getState(SensorState& state) const
{
    state = _device.isReadable() ? SENSOR_STATE_READY : SENSOR_STATE_ACCESS_DENIED;
    return S_OK;
}

HRESULT IioSensor::getProperty(PropertyKey key, PropertyValue& value) const
{
    value = std::monostate();
    switch (key)
    {
    case SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL:
        if (auto interval = _device.reportInterval())
            value = *interval;
        break;
    case SENSOR_PROPERTY_MIN_REPORT_INTERVAL:
        if (auto interval = _device.minimumReportInterval())
            value = *interval;
        break;
    case SENSOR_PROPERTY_CHANGE_SENSITIVITY:
        if (auto fields = _device.changeSensitivity())
            value = *fields;
        break;
    default:
        if (auto text = _device.text(key))
            value = *text;
        break;
    }
    return std::holds_alternative<std::monostate>(value) ? E_FAIL : S_OK;
}

HRESULT IioSensor::setProperties(const PropertyValues& values, PropertyResults& results)
{
    results.clear();
    for (const auto& [key, value] : values)
    {
        const HRESULT result = setProperty(key, value);
        if (!succeeded(result))
            results[key] = result;
    }
    return results.empty() ? S_OK : S_FALSE;
}

HRESULT IioSensor::setProperty(PropertyKey key, const PropertyValue& value)
{
    if (key == SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL)
    {
        const auto* interval = std::get_if<std::uint32_t>(&value);
        if (!interval)
            return E_INVALIDARG;
        return _device.setReportInterval(*interval) ? S_OK : E_FAIL;
    }
    if (key == SENSOR_PROPERTY_CHANGE_SENSITIVITY)
    {
        const auto* fields = std::get_if<FieldValues>(&value);
        const auto& wanted = sensorFields(_device.getType()).changeSensitivity;
        if (!fields || wanted.empty() || !fields->count(wanted.front()))
            return E_INVALIDARG;
        return _device.setChangeSensitivity(fields->at(wanted.front())) ? S_OK : E_FAIL;
    }
    return E_ACCESSDENIED;
}

HRESULT IioSensor::supportsEvent(SensorEvent event, bool& supported) const
{
    // IIO has no shake event.
    supported = event == SENSOR_EVENT_STATE_CHANGED || event == SENSOR_EVENT_DATA_UPDATED;
    return S_OK;
}

HRESULT IioSensor::setEventInterest(const std::vector<SensorEvent>& events)
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    _dataWanted =
        std::find(events.begin(), events.end(), SENSOR_EVENT_DATA_UPDATED) != events.end();
    return S_OK;
}

HRESULT IioSensor::setEventSink(SensorEvents* sink)
{
    if (sink)
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _sink = sink;
        return S_OK;
    }
    Poco::Mutex::ScopedLock delivering(_delivery);
    Poco::FastMutex::ScopedLock lock(_mutex);
    _sink = nullptr;
    return S_OK;
}

bool IioSensor::wantsData() const
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    return _sink && _dataWanted;
}

std::uint32_t IioSensor::pollInterval() const
{
    const auto interval = _device.reportInterval();
    return interval && *interval > 0 ? *interval : 100;
}

void IioSensor::deliverReport(Poco::Timestamp::UtcTimeVal ticks)
{
    Poco::Mutex::ScopedLock delivering(_delivery);
    SensorEvents* sink = nullptr;
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        if (!_dataWanted)
            return;
        sink = _sink;
    }
    if (!sink)
        return;
    const IioReport report(_device, ticks);
    sink->onDataUpdated(this, &report);
}

void IioSensor::deliverLeave()
{
    Poco::Mutex::ScopedLock delivering(_delivery);
    SensorEvents* sink = nullptr;
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        sink = _sink;
    }
    if (sink)
        sink->onLeave(_id);
}

} // namespace WindowsSensor
