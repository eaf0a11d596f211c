// The plug-in file as the engine loads it.
#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"
#include "Weft/Core/FlowManager.h"

#include <gtest/gtest.h>

// Loads the built library by its path and compares the full description, so adding, removing or
// renaming a block means updating this list too.
TEST(KX5170PluginTest, LoadedByPathItDescribesItselfAndItsBlocks)
{
    BlockTest::BlockHarness harness(KX5170_PLUGIN_FILE);
    BlockTest::expectPluginDescription(
        harness, {"KX5170",
                  "3.1.0-dev1",
                  "Mon 06/26/2017",
                  {"BlockKX5170", "BlockAuxiliarySensorDesigner", "BlockCustomSensorDesigner",
                   "BlockCustomSensor", "BlockCCode", "BlockAccelerometer", "BlockMagnetometer",
                   "BlockOrientation", "BlockGyroscope", "BlockPressure", "BlockProximity",
                   "BlockGravity", "BlockLinearAcceleration", "BlockRotationVector",
                   "BlockAmbientTemperature", "BlockMagnetometerUncal", "BlockGameRotationVector",
                   "BlockGyroscopeUncal", "BlockGeomagRotationVector", "BlockPickupGesture"}});
    // The platform is compared with a fixed text, which ties this test to a Linux build.
    EXPECT_EQ("linux", harness.getMetaData().getPlatform());
}

TEST(KX5170PluginTest, EntryPoints)
{
    BlockTest::expectEntryPoints(KX5170_PLUGIN_FILE);
}

TEST(KX5170PluginTest, StoppingAStoppedPluginDoesNothing)
{
    // Declared before the library so that it is destroyed after it.
    Weft::Core::FlowManager flowManager;
    BlockTest::PluginLibrary library(KX5170_PLUGIN_FILE);
    // Stopping before the first start must be harmless as well.
    library.stop();
    library.start();
    // One start installs exactly one plug-in, so the stop before it left nothing behind.
    EXPECT_EQ(1u, BlockTest::installedPlugins(flowManager).size());
    library.stop();
    // The second stop finds nothing installed and must neither fail nor disturb the manager.
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    // Started again after the stops, it installs once more.
    library.start();
    EXPECT_EQ(1u, BlockTest::installedPlugins(flowManager).size());
    library.stop();
}
