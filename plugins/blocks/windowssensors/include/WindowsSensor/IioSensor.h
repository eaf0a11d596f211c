// A system sensor on one IIO device folder. It keeps the sink and the events
// asked for; the service's thread reads its reports and delivers them.
//
// Locking: _mutex guards the sink, the interest and the next report time;
// _delivery is held while a callback runs through the sink, and taken by
// setEventSink(null) so that a removed sink is no longer in use.
#pragma once

#include "WindowsSensor/IioDevice.h"
#include "WindowsSensor/SensorService.h"

#include <Poco/Mutex.h>
#include <Poco/Timestamp.h>

namespace WindowsSensor
{

class IioSensor : public Sensor
{
public:
    using Ptr = Poco::AutoPtr<IioSensor>;

    IioSensor(const std::string& folder, const SensorId& id);

    HRESULT getId(SensorId& id) const override;
    HRESULT getType(SensorType& type) const override;
    HRESULT getState(SensorState& state) const override;
    HRESULT getProperty(PropertyKey key, PropertyValue& value) const override;
    HRESULT setProperties(const PropertyValues& values, PropertyResults& results) override;
    HRESULT supportsEvent(SensorEvent event, bool& supported) const override;
    HRESULT setEventInterest(const std::vector<SensorEvent>& events) override;
    HRESULT setEventSink(SensorEvents* sink) override;

    // Whether data reports are asked for and a sink takes them.
    bool wantsData() const;
    // Milliseconds between reports; 100 when the device does not say.
    std::uint32_t pollInterval() const;
    // Reads one report stamped with ticks (100 ns since 15 October 1582)
    // and delivers it, when data reports are wanted.
    void deliverReport(Poco::Timestamp::UtcTimeVal ticks);
    // Tells the sink that the sensor left.
    void deliverLeave();

private:
    HRESULT setProperty(PropertyKey key, const PropertyValue& value);

    const IioDevice _device;
    const SensorId _id;

    mutable Poco::FastMutex _mutex;
    SensorEvents* _sink = nullptr;
    bool _dataWanted = false;

    Poco::Mutex _delivery;
};

} // namespace WindowsSensor
