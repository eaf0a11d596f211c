// Blocks and a plug-in object for tests of the device framework: a device
// block that connects to the process's recording device table, and a
// minimal accelerometer sensor block whose pass does nothing (tests drive
// registration and event taking themselves).
//
//   HubTest::TestDeviceBlock::resetDevice();
//   BlockTest::BlockHarness harness(std::make_unique<HubTest::DeviceTestPlugin>());
//   auto& device = HubTest::TestDeviceBlock::of(harness.create("TestDeviceBlock", "D"));
#pragma once

#include "Hub/BlockDevice.h"
#include "Hub/BlockSensor.h"
#include "HubTest/RecordingDeviceOps.h"
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/BlockType.h"

#include <memory>
#include <string>

namespace BlockTest
{
class TestedBlock;
}

namespace HubTest
{

class TestDeviceBlock : public Hub::BlockDevice
{
public:
    WEFT_BLOCK_TYPE(TestDeviceBlock)

    explicit TestDeviceBlock(const std::string& name);
    ~TestDeviceBlock() override;

    Hub::DeviceClient* getDeviceClient() override { return _client.get(); }
    void connectHostAdapter(Lock& lock) override;
    void disconnectDevice(Lock& lock) override;
    Hub::FirmwareGeneratorBase* getFirmwareGenerator() override { return nullptr; }

    // The device every test device block connects to, scripted by the tests.
    static RecordingDeviceOps& device();
    // A fresh device; call before creating the blocks of a test.
    static void resetDevice();
    // When set, connecting the host adapter throws this text.
    static std::string& hostAdapterFailure();

    static TestDeviceBlock& of(BlockTest::TestedBlock& block);

    int disconnects = 0;

private:
    std::unique_ptr<RecordingDeviceClient> _client;
};

class TestSensorBlock : public Hub::BlockSensor
{
public:
    WEFT_BLOCK_TYPE(TestSensorBlock)

    explicit TestSensorBlock(const std::string& name) : BlockSensor(name) {}
    ~TestSensorBlock() override { detachFromDevice(); }

    std::uint32_t getSensorType() const override { return 1; }
    void processData() override {}

    static TestSensorBlock& of(BlockTest::TestedBlock& block);
};

class DeviceTestPlugin : public Weft::Blocks::BlockPlugin
{
public:
    DeviceTestPlugin() : BlockPlugin({"KX5170DeviceTest", "1.0.0", "Mon 01/01/2024"})
    {
        addBlocks<TestDeviceBlock, TestSensorBlock>();
    }
};

// Links a device block's "deviceHandle" to a sensor block's.
void link(Hub::BlockDevice& device, Hub::BlockSensor& sensor);

} // namespace HubTest
