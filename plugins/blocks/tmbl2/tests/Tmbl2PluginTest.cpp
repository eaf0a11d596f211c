// The plug-in file as the engine loads it.
#include "BlockTest/PluginCheck.h"

#include <gtest/gtest.h>

namespace
{

const char* const kPlugin = "WeftPluginTMBL2Internal-0.2.0";

} // namespace

TEST(Tmbl2PluginTest, LoadedByPathItRegistersTheTumblet2Block)
{
    // Loads the plug-in by name rather than from the test program, so the library's exported entry
    // points are covered as well.
    BlockTest::BlockHarness harness(kPlugin);
    BlockTest::expectPluginDescription(
        harness, {"TMBL2Internal", "0.2.0", "Wed 08/24/2016", {"FilterTMBL2"}});
    // Values a new block shows before anything is set: disconnected, at 200 Hz.
    BlockTest::TestedBlock& block = harness.create("FilterTMBL2");
    EXPECT_EQ(block.get("connection"), "0");
    EXPECT_EQ(block.get("Frequency"), "200");
}

TEST(Tmbl2PluginTest, ASecondStartChangesNothing)
{
    BlockTest::expectEntryPoints(kPlugin);
}
