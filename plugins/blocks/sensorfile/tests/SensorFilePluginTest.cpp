// What the sensor file plug-in registers, and how it describes itself.
#include "QuillbenchVersion.h"
#include "SensorFileTestSupport.h"

#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"

#include <gtest/gtest.h>

// Checks the plug-in from outside: its description and the ordered list of block types through a
// harness, then repeated starts and stops on the bare library.
TEST(SensorFilePluginTest, DescribesItselfAndRegistersItsBlocksInOrder)
{
    BlockTest::BlockHarness harness(SensorFileTest::kPlugin);
    BlockTest::expectPluginDescription(
        harness, {"SensorFile",
                  "2.5.0",
                  "Tue 05/23/2017",
                  {"FilterRecordQRec2Format", "FilterRecordSensorFile", "FilterReplayQRec2Format",
                   "FilterReplaySensorFile", "FilterQRec2CalibReader", "FilterQRec2CalibWriter",
                   "FilterCalibSensorFileReader", "FilterCalibSensorFileWriter"}});
    EXPECT_EQ("linux", harness.getMetaData().getPlatform());
}

TEST(SensorFilePluginTest, StartedTwiceInstallsOnce)
{
    // Declared before the library, so it is still there when the library goes.
    Weft::Core::FlowManager flowManager;
    BlockTest::PluginLibrary library(SensorFileTest::kPlugin);
    EXPECT_STREQ(library.weftVersion(), QB_WEFT_VERSION);
    library.start();
    // A second start must not add a second entry, and the second stop below must find nothing left
    // to remove.
    library.start();
    EXPECT_EQ(BlockTest::installedPlugins(flowManager).size(), 1u);
    library.stop();
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    EXPECT_STREQ(library.weftVersion(), QB_WEFT_VERSION);
}
