// The system sensor service as the sensor manager and handlers see it: the
// service lists its sensors and reports arrivals to one sink; each sensor
// describes itself, takes settings and delivers its reports and events to
// the sink installed on it, for the events it was asked for.
//
// Callbacks come on the service's own thread. Removing a sink (null) waits
// until a callback already running through it has returned, so the owner of
// a removed sink may destroy it at once; a sink must therefore not be removed
// from a thread that a running callback waits for.
#pragma once

#include "WindowsSensor/SensorTypes.h"

#include <Poco/AutoPtr.h>
#include <Poco/RefCountedObject.h>

#include <vector>

namespace WindowsSensor
{

class Sensor;

// One data report: its fields read one at a time.
class DataReport
{
public:
    virtual ~DataReport() = default;
    // E_FAIL (value left empty) when the sensor has no such field or it
    // cannot be read.
    virtual HRESULT getSensorValue(DataField field, PropertyValue& value) const = 0;
};

// What a sensor delivers to.
class SensorEvents
{
public:
    virtual ~SensorEvents() = default;
    virtual HRESULT onStateChanged(Sensor* sensor, SensorState state) = 0;
    virtual HRESULT onDataUpdated(Sensor* sensor, const DataReport* report) = 0;
    virtual HRESULT onEvent(Sensor* sensor, SensorEvent event, const PropertyValues* data) = 0;
    virtual HRESULT onLeave(const SensorId& id) = 0;
};

// What the service reports arrivals to.
class SensorManagerEvents
{
public:
    virtual ~SensorManagerEvents() = default;
    virtual HRESULT onSensorEnter(Sensor* sensor, SensorState state) = 0;
};

class Sensor : public Poco::RefCountedObject
{
public:
    using Ptr = Poco::AutoPtr<Sensor>;

    virtual HRESULT getId(SensorId& id) const = 0;
    virtual HRESULT getType(SensorType& type) const = 0;
    virtual HRESULT getState(SensorState& state) const = 0;
    virtual HRESULT getProperty(PropertyKey key, PropertyValue& value) const = 0;
    // S_OK when every value was applied, S_FALSE with the failed keys' codes
    // in results when some were not.
    virtual HRESULT setProperties(const PropertyValues& values, PropertyResults& results) = 0;
    virtual HRESULT supportsEvent(SensorEvent event, bool& supported) const = 0;
    virtual HRESULT setEventInterest(const std::vector<SensorEvent>& events) = 0;
    // Null removes the sink (see above).
    virtual HRESULT setEventSink(SensorEvents* sink) = 0;
};

class SensorService : public Poco::RefCountedObject
{
public:
    using Ptr = Poco::AutoPtr<SensorService>;

    // Null removes the sink (see above).
    virtual HRESULT setEventSink(SensorManagerEvents* sink) = 0;
    // The sensors present now, in the service's order.
    virtual HRESULT getSensors(std::vector<Sensor::Ptr>& sensors) = 0;
};

} // namespace WindowsSensor
