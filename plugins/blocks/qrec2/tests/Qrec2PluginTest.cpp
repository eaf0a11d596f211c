// The plug-in file as the engine loads it.
#include "BlockTest/PluginCheck.h"
#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

// Loads the built library by its file name instead of linking the class, so the entry point is
// tested too.
TEST(Qrec2PluginTest, LoadedByPathItRegistersTheLoggerBlock)
{
    BlockTest::BlockHarness harness("WeftPluginQREC2Internal-0.2.0");
    BlockTest::expectPluginDescription(harness,
                                       {"QREC2Internal", "0.2.0", "Wed 08/24/2016", {"QREC2BT"}});
    BlockTest::TestedBlock& block = harness.create("QREC2BT");
    EXPECT_EQ(block.get("Connect"), "0");
    // The index of the third choice, 200 Hz, the default set by the block's constructor.
    EXPECT_EQ(block.get("Frequency"), "2");
    EXPECT_EQ(block.get("Port"), "");
    EXPECT_FALSE(block.filter().getProperty("Connect").isSerializable());
}
