#include "WindowsSensor/SensorEventSink.h"

#include "WindowsSensor/SensorManagerEventSink.h"

namespace WindowsSensor
{

HRESULT SensorEventSink::onStateChanged(Sensor*, SensorState)
{
    return E_NOTIMPL;
}

HRESULT SensorEventSink::onDataUpdated(Sensor* sensor, const DataReport* report)
{
    if (!sensor || !report)
        return E_POINTER;
    SensorId id;
    const HRESULT result = sensor->getId(id);
    if (!succeeded(result))
        return result;
    SensorHandler* handler = _owner.getHandler(id);
    return handler ? handler->onDataUpdated(report) : HRESULT_ERROR_NOT_FOUND;
}

HRESULT SensorEventSink::onEvent(Sensor* sensor, SensorEvent event, const PropertyValues* data)
{
    if (!sensor || !data)
        return E_POINTER;
    SensorId id;
    const HRESULT result = sensor->getId(id);
    if (!succeeded(result))
        return result;
    SensorHandler* handler = _owner.getHandler(id);
    return handler ? handler->onEvent(event, data) : HRESULT_ERROR_NOT_FOUND;
}

HRESULT SensorEventSink::onLeave(const SensorId& id)
{
    return _owner.removeSensor(id);
}

} // namespace WindowsSensor
