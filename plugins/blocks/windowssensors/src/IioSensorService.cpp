#include "WindowsSensor/IioSensorService.h"

#include <Poco/Clock.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace WindowsSensor
{

namespace
{

constexpr long sRescanMilliseconds = 1000;

// "iio:device2" before "iio:device10".
bool naturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j])))
        {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])))
                ++endA;
            while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])))
                ++endB;
            const std::string numberA = a.substr(i, endA - i);
            const std::string numberB = b.substr(j, endB - j);
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (numberA != numberB)
                return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

Poco::Timestamp::UtcTimeVal systemTicks()
{
    return Poco::Timestamp().utcTime();
}

} // namespace

IioSensorService::IioSensorService(Options options) : _options(std::move(options))
{
    if (_options.thread)
        _thread.start(*this);
}

IioSensorService::~IioSensorService()
{
    if (_thread.isRunning())
    {
        _stop.set();
        _thread.join();
    }
}

HRESULT IioSensorService::setEventSink(SensorManagerEvents* sink)
{
    // A removed sink must not be in use any more.
    Poco::Mutex::ScopedLock delivering(_delivery);
    _sink = sink;
    return S_OK;
}

HRESULT IioSensorService::getSensors(std::vector<Sensor::Ptr>& sensors)
{
    sensors.clear();
    std::vector<std::string> names;
    if (!listDevices(names))
        return E_FAIL;
    Poco::FastMutex::ScopedLock lock(_mutex);
    Sensors present;
    for (const std::string& name : names)
    {
        auto known = std::find_if(_sensors.begin(), _sensors.end(),
                                  [&name](const auto& entry) { return entry.first == name; });
        IioSensor::Ptr sensor =
            known != _sensors.end()
                ? known->second
                : IioSensor::Ptr(
                      new IioSensor((std::filesystem::path(_options.root) / name).string(), name));
        present.emplace_back(name, sensor);
        sensors.push_back(Sensor::Ptr(sensor.get(), true));
    }
    _sensors = present;
    return S_OK;
}

void IioSensorService::rescan()
{
    std::vector<std::string> names;
    listDevices(names);
    std::vector<IioSensor::Ptr> arrived;
    std::vector<IioSensor::Ptr> left;
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        Sensors present;
        for (const std::string& name : names)
        {
            auto known = std::find_if(_sensors.begin(), _sensors.end(),
                                      [&name](const auto& entry) { return entry.first == name; });
            if (known != _sensors.end())
            {
                present.push_back(*known);
                continue;
            }
            IioSensor::Ptr sensor(
                new IioSensor((std::filesystem::path(_options.root) / name).string(), name));
            present.emplace_back(name, sensor);
            arrived.push_back(sensor);
        }
        for (const auto& entry : _sensors)
        {
            if (std::find(names.begin(), names.end(), entry.first) == names.end())
            {
                left.push_back(entry.second);
                _due.erase(entry.first);
            }
        }
        _sensors = present;
    }
    for (IioSensor::Ptr& sensor : left)
        sensor->deliverLeave();
    for (IioSensor::Ptr& sensor : arrived)
    {
        Poco::Mutex::ScopedLock delivering(_delivery);
        if (!_sink)
            continue;
        SensorState state = SENSOR_STATE_ERROR;
        sensor->getState(state);
        _sink->onSensorEnter(sensor.get(), state);
    }
}

void IioSensorService::pollOnce()
{
    const Poco::Timestamp::UtcTimeVal ticks = _options.clock ? _options.clock() : systemTicks();
    for (auto& entry : snapshot())
        entry.second->deliverReport(ticks);
}

void IioSensorService::run()
{
    Poco::Clock lastRescan;
    do
    {
        if (lastRescan.elapsed() >= sRescanMilliseconds * 1000)
        {
            rescan();
            lastRescan.update();
        }
        const long untilRescan =
            sRescanMilliseconds - static_cast<long>(lastRescan.elapsed() / 1000);
        const long wait = std::max(1L, std::min(pollDue(), untilRescan));
        if (_stop.tryWait(wait))
            return;
    } while (true);
}

long IioSensorService::pollDue()
{
    long next = sRescanMilliseconds;
    for (auto& entry : snapshot())
    {
        IioSensor::Ptr sensor = entry.second;
        if (!sensor->wantsData())
            continue;
        const Poco::Int64 now = Poco::Clock().raw();
        Poco::Int64 due = 0;
        {
            Poco::FastMutex::ScopedLock lock(_mutex);
            auto found = _due.find(entry.first);
            due = found == _due.end() ? now : found->second;
        }
        if (due <= now)
        {
            sensor->deliverReport(_options.clock ? _options.clock() : systemTicks());
            due = now + static_cast<Poco::Int64>(sensor->pollInterval()) * 1000;
            Poco::FastMutex::ScopedLock lock(_mutex);
            _due[entry.first] = due;
        }
        next = std::min(next, static_cast<long>((due - now) / 1000));
    }
    return next;
}

bool IioSensorService::listDevices(std::vector<std::string>& names) const
{
    names.clear();
    std::error_code error;
    std::filesystem::directory_iterator folder(_options.root, error);
    if (error)
        return false;
    for (const auto& entry : folder)
    {
        if (entry.is_directory(error))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end(), naturalLess);
    return true;
}

IioSensorService::Sensors IioSensorService::snapshot() const
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    return _sensors;
}

} // namespace WindowsSensor
