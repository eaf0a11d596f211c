// The plug-in files as the engine loads them.
#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"

#include "QuillbenchVersion.h"
#include "Weft/Core/FlowManager.h"

#include <gtest/gtest.h>

TEST(BluetoothPluginTest, TheVktnrplzPluginRegistersItsBlock)
{
    BlockTest::BlockHarness harness("WeftPluginTMBLVKTNRPLzInternal-0.2.0");
    BlockTest::expectPluginDescription(
        harness, {"TMBLVKTNRPLzInternal", "0.2.0", "Wed 08/24/2016", {"FilterTMBLVKTNRPLz"}});
    BlockTest::TestedBlock& block = harness.create("FilterTMBLVKTNRPLz");
    EXPECT_EQ(block.get("Connect"), "0");
    EXPECT_EQ(block.get("Frequency"), "200");
    EXPECT_EQ(block.get("AutoPower Off"), "1");
    EXPECT_EQ(block.get("Led"), "1");
}

TEST(BluetoothPluginTest, TheTumblet2PluginRegistersItsBlock)
{
    BlockTest::BlockHarness harness("WeftPluginTMBL2BlueToothInternal-0.2.0");
    BlockTest::expectPluginDescription(
        harness, {"TMBL2BlueToothInternal", "0.2.0", "Wed 08/24/2016", {"FilterTMBL2BlueTooth"}});
    BlockTest::TestedBlock& block = harness.create("FilterTMBL2BlueTooth");
    EXPECT_EQ(block.get("Connect"), "0");
    EXPECT_EQ(block.get("Frequency"), "100");
    EXPECT_EQ(block.get("Transmission"), "0");
}
