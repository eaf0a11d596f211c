// What the device block tests share: a fixture with a small SDK in a
// temporary folder (VLTN_CURRENT_SDK_PATH points at it, its bin/ holds the
// default image "default.flash.m0.bin"), a fresh recording device, and a
// harness with the test plug-in installed.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "Hub/driver_status.h"
#include "HubTest/TestDeviceBlock.h"
#include "ScopedVariables.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Environment.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HubTest
{

class DeviceFixture : public ::testing::Test
{
protected:
    DeviceFixture()
    {
        _sdk.createDirectories();
        Poco::File(sdkPath() + "/bin").createDirectories();
        Poco::FileOutputStream(sdkPath() + "/bin/default.flash.m0.bin") << "image";
        _variables = std::make_unique<TestSupport::ScopedVariables>(
            std::vector<std::string>{"VLTN_CURRENT_SDK_PATH", "VLTN_KESTREL_LOG_LEVEL"},
            std::map<std::string, std::string>{{"VLTN_CURRENT_SDK_PATH", sdkPath()}});
        TestDeviceBlock::resetDevice();
        harness = std::make_unique<BlockTest::BlockHarness>(std::make_unique<DeviceTestPlugin>());
    }
    ~DeviceFixture() override
    {
        harness.reset();
        driver_set_log(DRIVER_LOG_OFF, nullptr);
        _variables.reset();
    }

    std::string sdkPath() const { return _sdk.path(); }

    TestDeviceBlock& makeDevice(const std::string& name = "D")
    {
        return TestDeviceBlock::of(harness->create("TestDeviceBlock", name));
    }
    Hub::BlockSensor& makeSensor(const std::string& name,
                                 const std::string& type = "BlockAccelerometer")
    {
        return sensorOf(harness->create(type, name));
    }
    RecordingDeviceOps& device() { return TestDeviceBlock::device(); }

    // The log texts at one level since the harness was made.
    std::vector<std::string> logAt(Poco::Message::Priority priority) const
    {
        std::vector<std::string> texts;
        for (const WeftTest::LogLine& line : harness->logLines())
            if (line.priority == priority)
                texts.push_back(line.text);
        return texts;
    }

    std::unique_ptr<BlockTest::BlockHarness> harness;

private:
    Poco::TemporaryFile _sdk;
    std::unique_ptr<TestSupport::ScopedVariables> _variables;
};

inline SensorEvent makeEvent(std::uint32_t type, std::uint64_t timestamp, std::uint32_t status = 0)
{
    SensorEvent event{};
    event.sensorType = type;
    event.status = status;
    event.timestamp = timestamp;
    event.payload[0] = static_cast<std::uint8_t>(timestamp);
    return event;
}

} // namespace HubTest
