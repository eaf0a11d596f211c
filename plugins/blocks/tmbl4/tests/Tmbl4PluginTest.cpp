// The plug-in file as the engine loads it.
#include "BlockTest/PluginCheck.h"

#include <gtest/gtest.h>

namespace
{

// The plug-in is loaded by this file name, unlike in the fixture tests, which install it from the
// test program.
const char* const kPlugin = "WeftPluginTMBL4Internal-0.2.0";

} // namespace

TEST(Tmbl4PluginTest, LoadedByPathItRegistersTheTumblet4Block)
{
    BlockTest::BlockHarness harness(kPlugin);
    BlockTest::expectPluginDescription(
        harness, {"TMBL4Internal", "0.2.0", "Wed 08/24/2016", {"FilterTMBL4"}});
    // A block created from the loaded file must start disconnected and at 200 Hz.
    BlockTest::TestedBlock& block = harness.create("FilterTMBL4");
    EXPECT_EQ(block.get("connection"), "0");
    EXPECT_EQ(block.get("Frequency"), "200");
}

TEST(Tmbl4PluginTest, ASecondStartChangesNothing)
{
    BlockTest::expectEntryPoints(kPlugin);
}
