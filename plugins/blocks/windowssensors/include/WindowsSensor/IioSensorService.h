// The system sensor service over the Linux IIO devices below a root folder
// (the mapping is IioDevice's). A device folder's name is its sensor's
// identifier; the service lists sensors in the natural order of those names.
//
// Its thread rescans the root once a second, reporting arrivals to the
// service's sink and departures to the sensor's sink, and reads each
// subscribed sensor at its report interval. Without the thread a caller
// drives the same work through rescan() and pollOnce(). Reports are stamped
// by the report clock in 100-ns ticks since 15 October 1582, the engine's
// time base.
//
// Locking: _mutex guards the sensor list and the thread's schedule;
// _delivery is held while an arrival is delivered to the sink.
#pragma once

#include "WindowsSensor/IioSensor.h"
#include "WindowsSensor/SensorService.h"

#include <Poco/Event.h>
#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace WindowsSensor
{

class IioSensorService : public SensorService, private Poco::Runnable
{
public:
    using ReportClock = std::function<Poco::Timestamp::UtcTimeVal()>;
    using Ptr = Poco::AutoPtr<IioSensorService>;

    static constexpr const char* sDefaultRoot = "/sys/bus/iio/devices";

    struct Options
    {
        std::string root = sDefaultRoot;
        // Null: the system clock.
        ReportClock clock;
        bool thread = true;
    };

    explicit IioSensorService(Options options);
    ~IioSensorService() override;

    HRESULT setEventSink(SensorManagerEvents* sink) override;
    // E_FAIL when the root folder does not exist.
    HRESULT getSensors(std::vector<Sensor::Ptr>& sensors) override;

    // Looks for devices that came or went since the last look.
    void rescan();
    // Reads one report of every subscribed sensor.
    void pollOnce();

private:
    using Sensors = std::vector<std::pair<SensorId, IioSensor::Ptr>>;

    void run() override;
    // The device folders present now, in order; false when the root is missing.
    bool listDevices(std::vector<std::string>& names) const;
    Sensors snapshot() const;
    // Runs the reports due by now; the milliseconds until the next one.
    long pollDue();

    const Options _options;

    mutable Poco::FastMutex _mutex;
    Sensors _sensors;
    // Thread only: when each sensor reports next, in Poco::Clock microseconds.
    std::map<SensorId, Poco::Int64> _due;

    Poco::Mutex _delivery;
    SensorManagerEvents* _sink = nullptr;

    Poco::Event _stop;
    Poco::Thread _thread;
};

} // namespace WindowsSensor
