// System sensor blocks made in-process on a fake IIO tree: the sensor
// manager takes a service without its thread, driven by the test through
// rescan() and pollOnce(), stamping reports with the test's clock (or, for
// tests of threads, a service with its thread).
#pragma once

#include "BlockTest/BlockHarness.h"
#include "DeviceIOTest/FakeSysfs.h"
#include "Weft/Blocks/WindowsSensors/WindowsSensorManager.h"
#include "Weft/Blocks/WindowsSensors/WindowsSensorsPlugin.h"
#include "Weft/Core/EnumProperty.h"
#include "WindowsSensor/IioSensorService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SensorBlockTest
{

using Files = std::map<std::string, std::string>;

inline const Files sAccelerometer = {{"name", "accel_3d"},
                                     {"in_accel_x_raw", "1"},
                                     {"in_accel_y_raw", "2"},
                                     {"in_accel_z_raw", "3"},
                                     {"in_accel_scale", "9.80665"}};

class SensorBlockFixture : public ::testing::Test
{
protected:
    // With the service's thread, reports come at their devices' intervals
    // stamped by the system clock.
    explicit SensorBlockFixture(bool serviceThread = false)
    {
        WindowsSensorManager::setServiceFactory(
            [this, serviceThread]
            {
                WindowsSensor::IioSensorService::Options options;
                options.root = sysfs.iioRoot();
                if (!serviceThread)
                    options.clock = [this] { return ticks; };
                options.thread = serviceThread;
                service = new WindowsSensor::IioSensorService(options);
                return WindowsSensor::SensorService::Ptr(service.get(), true);
            });
        harness =
            std::make_unique<BlockTest::BlockHarness>(std::make_unique<WindowsSensorsPlugin>());
    }

    ~SensorBlockFixture() override
    {
        harness.reset();
        WindowsSensorManager::setServiceFactory(nullptr);
    }

    // The choices of "id".
    static std::vector<std::string> choices(const BlockTest::TestedBlock& block)
    {
        const auto& id = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
            block.filter().getProperty("id"));
        return id.getChoices();
    }

    static bool isWritable(const BlockTest::TestedBlock& block, const std::string& property)
    {
        return block.filter().getProperty(property).isWritable();
    }

    // One report of every subscribed sensor at the next clock tick, then one pass.
    void reportAndPass()
    {
        ticks += 10000000;
        service->pollOnce();
        harness->pass();
    }

    // Values through the unit conversions.
    static BlockTest::Match near()
    {
        BlockTest::Match match;
        match.tolerance = 1e-12;
        return match;
    }

    double seconds() const { return static_cast<double>(ticks) * 1e-7; }

    DeviceIOTest::FakeSysfs sysfs;
    // 1 January 2020, in 100-ns ticks since 15 October 1582.
    Poco::Timestamp::UtcTimeVal ticks = 137971296000000000;
    WindowsSensor::IioSensorService::Ptr service;
    std::unique_ptr<BlockTest::BlockHarness> harness;
};

} // namespace SensorBlockTest
