// Blocks and a plug-in object for tests of the device framework: a device
// block that connects to the process's recording device table, registered
// beside the plug-in's sensor blocks.
//
//   HubTest::TestDeviceBlock::resetDevice();
//   BlockTest::BlockHarness harness(std::make_unique<HubTest::DeviceTestPlugin>());
//   auto& device = HubTest::TestDeviceBlock::of(harness.create("TestDeviceBlock", "D"));
#pragma once

#include "Hub/BlockAuxiliarySensorDesigner.h"
#include "Hub/BlockCustomSensor.h"
#include "Hub/BlockCustomSensorDesigner.h"
#include "Hub/BlockDevice.h"
#include "Hub/SensorBlocks.h"
#include "Hub/WearableSensorBlocks.h"
#include "HubTest/RecordingDeviceOps.h"
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/BlockType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // Notes every event delivered, and when (the engine's monotonic clock).
    void onSensorEvent(const SensorEvent* event) override;

    int disconnects = 0;
    std::vector<SensorEvent> seen;
    std::vector<std::int64_t> seenAtMs;

private:
    std::unique_ptr<RecordingDeviceClient> _client;
};

class DeviceTestPlugin : public Weft::Blocks::BlockPlugin
{
public:
    DeviceTestPlugin() : BlockPlugin({"KX5170DeviceTest", "1.0.0", "Mon 01/01/2024"})
    {
        addBlocks<
            TestDeviceBlock, Hub::BlockAccelerometer, Hub::BlockMagnetometer, Hub::BlockOrientation,
            Hub::BlockGyroscope, Hub::BlockPressure, Hub::BlockProximity, Hub::BlockGravity,
            Hub::BlockLinearAcceleration, Hub::BlockRotationVector, Hub::BlockAmbientTemperature,
            Hub::BlockMagnetometerUncal, Hub::BlockGameRotationVector, Hub::BlockGyroscopeUncal,
            Hub::BlockGeomagRotationVector, Hub::BlockPickupGesture>();
        // The sensor blocks of the other hubs of the family.
        addBlocks<Hub::BlockSMD, Hub::BlockStepDetector, Hub::BlockStepCounter,
                  Hub::BlockTiltDetector, Hub::BlockActivityClassifier, Hub::BlockBringToSee,
                  Hub::BlockPhotoplethysmogram, Hub::BlockActivityClassifierExtented,
                  Hub::BlockActivityClassifierStatistics, Hub::BlockEnergyExpenditure,
                  Hub::BlockDistance, Hub::BlockShake, Hub::BlockDoubleTap>();
        addBlocks<Hub::BlockAuxiliarySensorDesigner, Hub::BlockCustomSensorDesigner,
                  Hub::BlockCustomSensor>();
    }
};

// Links a device block's "deviceHandle" to a sensor block's.
void link(Hub::BlockDevice& device, Hub::BlockSensor& sensor);
// The sensor block of a tested block.
Hub::BlockSensor& sensorOf(BlockTest::TestedBlock& block);

} // namespace HubTest
