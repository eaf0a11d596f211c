// What the network plug-in registers, and how it describes itself.
#include "IoNetTestSupport.h"

#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"

#include <gtest/gtest.h>

TEST(IoNetPluginTest, RegistersItsBlockTypesInOrder)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    BlockTest::expectPluginDescription(
        harness, {"IoNet",
                  "0.3.0",
                  "Wed 08/24/2016",
                  {"FilterTCPClientReceiver", "FilterTCPServerSender", "FilterTCPReceiver",
                   "FilterTCPSender", "FilterUDPReceiver", "FilterUDPSender"}});
}

TEST(IoNetPluginTest, NamesTheEngineVersionItIsBuiltFor)
{
    BlockTest::PluginLibrary library(IoNetTest::kPlugin);
    EXPECT_STREQ(library.weftVersion(), "0.10.0");
}
