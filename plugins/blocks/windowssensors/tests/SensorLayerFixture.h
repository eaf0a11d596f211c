// A fake IIO tree with a service without its thread on it, and what the
// layer's tests attach to its sensors.
#pragma once

#include "DeviceIOTest/FakeSysfs.h"
#include "WindowsSensor/IioSensorService.h"
#include "WindowsSensor/SensorClient.h"
#include "WindowsSensor/SensorHandler.h"
#include "WindowsSensor/WindowsSensorHandler.h"

#include <Poco/DateTime.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace SensorTest
{

using namespace WindowsSensor;

// The report clock's time: 1 January 2020 UTC, in seconds since 15 October
// 1582 as the engine's flush() counts them.
const Poco::Timestamp::UtcTimeVal sClockTicks = Poco::DateTime(2020, 1, 1).utcTime();
constexpr double sClockSeconds = 13797129600.0;

// Keeps every report and event it gets.
struct RecordingClient : SensorClient
{
    void onSensorData(int count, const double* values) override
    {
        reports.emplace_back(values, values + count);
    }
    void onSensorEvent(unsigned flags) override { events.push_back(flags); }

    std::vector<std::vector<double>> reports;
    std::vector<unsigned> events;
};

// Hands a sensor's reports to its handler, as the manager's sink does.
struct HandlerSink : SensorEvents
{
    HRESULT onStateChanged(Sensor*, SensorState) override { return E_NOTIMPL; }
    HRESULT onDataUpdated(Sensor*, const DataReport* report) override
    {
        return handler->onDataUpdated(report);
    }
    HRESULT onEvent(Sensor*, SensorEvent event, const PropertyValues* data) override
    {
        return handler->onEvent(event, data);
    }
    HRESULT onLeave(const SensorId&) override
    {
        handler->detach();
        return S_OK;
    }

    SensorHandler* handler = nullptr;
};

class SensorLayerFixture : public ::testing::Test
{
protected:
    IioSensorService::Ptr makeService()
    {
        IioSensorService::Options options;
        options.root = sysfs.iioRoot();
        options.clock = [] { return sClockTicks; };
        options.thread = false;
        return IioSensorService::Ptr(new IioSensorService(options));
    }

    // The handler of the first sensor of a fresh service, attached and
    // with the client subscribed.
    SensorHandler& attachFirst()
    {
        service = makeService();
        std::vector<Sensor::Ptr> sensors;
        EXPECT_EQ(service->getSensors(sensors), S_OK);
        if (sensors.empty())
            throw std::runtime_error("no sensor in the fake tree");
        sensor = sensors.front();
        SensorType type = SensorType::None;
        sensor->getType(type);
        const auto& creators = supportedHandlerCreators();
        handler = creators.count(type) ? creators.at(type)() : std::make_unique<SensorHandler>();
        sink.handler = handler.get();
        SensorId id;
        sensor->getId(id);
        handler->attach(id, sensor.get(), &sink);
        handler->addClient(&client);
        return *handler;
    }

    DeviceIOTest::FakeSysfs sysfs;
    IioSensorService::Ptr service;
    Sensor::Ptr sensor;
    HandlerSink sink;
    std::unique_ptr<SensorHandler> handler;
    RecordingClient client;
};

} // namespace SensorTest
