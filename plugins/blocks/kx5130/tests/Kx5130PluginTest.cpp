// The plug-in file as the engine loads it: its description, its 32 block
// types in order, its entry points and the pin types that keep its blocks
// apart from other device plug-ins'.
#include "BlockTest/PluginCheck.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

TEST(Kx5130PluginTest, LoadedByPathItDescribesItselfAndItsBlocks)
{
    BlockTest::BlockHarness harness(KX5130_PLUGIN_FILE);
    BlockTest::expectPluginDescription(harness, {"KX5130",
                                                 "3.0.3",
                                                 "Tue 04/11/2017",
                                                 {"BlockKX5130",
                                                  "BlockAuxiliarySensorDesigner",
                                                  "BlockCustomSensorDesigner",
                                                  "BlockCustomSensor",
                                                  "BlockAccelerometer",
                                                  "BlockActivityClassifier",
                                                  "BlockActivityClassifierExtented",
                                                  "BlockActivityClassifierStatistics",
                                                  "BlockAmbientTemperature",
                                                  "BlockBringToSee",
                                                  "BlockDistance",
                                                  "BlockDoubleTap",
                                                  "BlockEnergyExpenditure",
                                                  "BlockGameRotationVector",
                                                  "BlockGeomagRotationVector",
                                                  "BlockGravity",
                                                  "BlockGyroscope",
                                                  "BlockGyroscopeUncal",
                                                  "BlockLinearAcceleration",
                                                  "BlockMagnetometer",
                                                  "BlockMagnetometerUncal",
                                                  "BlockOrientation",
                                                  "BlockPhotoplethysmogram",
                                                  "BlockPickupGesture",
                                                  "BlockPressure",
                                                  "BlockProximity",
                                                  "BlockRotationVector",
                                                  "BlockShake",
                                                  "BlockSMD",
                                                  "BlockStepCounter",
                                                  "BlockStepDetector",
                                                  "BlockTiltDetector"}});
    EXPECT_EQ("linux", harness.getMetaData().getPlatform());
    EXPECT_THROW(harness.create("BlockCCode"), Poco::NotFoundException) << "no C-code block";
}

TEST(Kx5130PluginTest, EntryPoints)
{
    BlockTest::expectEntryPoints(KX5130_PLUGIN_FILE);
}

TEST(Kx5130PluginTest, PinTypesNameTheChipAndVersion)
{
    BlockTest::BlockHarness harness(KX5130_PLUGIN_FILE);
    Weft::Core::Filter& device = harness.create("BlockKX5130", "D").filter();
    Weft::Core::Filter& sensor = harness.create("BlockShake", "S").filter();
    EXPECT_EQ(device.getOutputPin("deviceHandle").getType(), "BlockDeviceHandle_kx5130_3_0_3");
    EXPECT_EQ(sensor.getInputPin("deviceHandle").getType(), "BlockDeviceHandle_kx5130_3_0_3");
    EXPECT_EQ(sensor.getOutputPin("sensorHandle").getType(), "BlockSensorEvent_kx5130_3_0_3");
}
