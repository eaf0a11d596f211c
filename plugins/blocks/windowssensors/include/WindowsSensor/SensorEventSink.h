// Takes the reports, events and departures of every sensor of one
// connection and hands each to the handler of its sensor.
#pragma once

#include "WindowsSensor/SensorService.h"

#include <Poco/RefCountedObject.h>

namespace WindowsSensor
{

class SensorHandler;
class SensorManagerEventSink;

class SensorEventSink : public SensorEvents, public Poco::RefCountedObject
{
public:
    using Ptr = Poco::AutoPtr<SensorEventSink>;

    explicit SensorEventSink(SensorManagerEventSink& owner) : _owner(owner) {}

    // State changes are not followed: E_NOTIMPL.
    HRESULT onStateChanged(Sensor* sensor, SensorState state) override;
    HRESULT onDataUpdated(Sensor* sensor, const DataReport* report) override;
    HRESULT onEvent(Sensor* sensor, SensorEvent event, const PropertyValues* data) override;
    HRESULT onLeave(const SensorId& id) override;

private:
    // The handler of the sensor; the failure when there is none.
    HRESULT handlerOf(Sensor* sensor, SensorHandler*& handler) const;

    // The connection that owns this sink and outlives its use.
    SensorManagerEventSink& _owner;
};

} // namespace WindowsSensor
