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
    if (!report)
        return E_POINTER;
    SensorHandler* handler = nullptr;
    const HRESULT result = handlerOf(sensor, handler);
    return handler ? handler->onDataUpdated(report) : result;
}

HRESULT SensorEventSink::onEvent(Sensor* sensor, SensorEvent event, const PropertyValues* data)
{
    if (!data)
        return E_POINTER;
    SensorHandler* handler = nullptr;
    const HRESULT result = handlerOf(sensor, handler);
    return handler ? handler->onEvent(event, data) : result;
}

HRESULT SensorEventSink::handlerOf(Sensor* sensor, SensorHandler*& handler) const
{
    handler = nullptr;
    if (!sensor)
        return E_POINTER;
    SensorId id;
    const HRESULT result = sensor->getId(id);
    if (!succeeded(result))
        return result;
    handler = _owner.getHandler(id);
    return handler ? S_OK : HRESULT_ERROR_NOT_FOUND;
}

HRESULT SensorEventSink::onLeave(const SensorId& id)
{
    return _owner.removeSensor(id);
}

} // namespace WindowsSensor
