// The plug-in file as the engine loads it.
#include "BlockTest/PluginCheck.h"

#include <gtest/gtest.h>

namespace
{

// The version in this name must agree with the one in the expected description below.
const char* const kPlugin = "WeftPluginTMBL3Internal-0.2.0";

} // namespace

TEST(Tmbl3PluginTest, LoadedByPathItRegistersTheTumblet3Block)
{
    BlockTest::BlockHarness harness(kPlugin);
    BlockTest::expectPluginDescription(
        harness, {"TMBL3Internal", "0.2.0", "Wed 08/24/2016", {"FilterTMBL3"}});
    BlockTest::TestedBlock& block = harness.create("FilterTMBL3");
    // A block fresh from the plug-in starts disconnected; the calibration tests rely on the
    // accelerometer default checked next.
    EXPECT_EQ(block.get("connection"), "0");
    EXPECT_EQ(block.get("Acc mode"), "2");
}

TEST(Tmbl3PluginTest, ASecondStartChangesNothing)
{
    BlockTest::expectEntryPoints(kPlugin);
}
