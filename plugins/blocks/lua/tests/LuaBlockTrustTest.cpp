// Lua blocks of a project that is not trusted: passes run neither script,
// say so once, and run both from the first pass after the trust.
#include "LuaBlockTestSupport.h"

#include "Util/System/CodeTrust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace LuaBlockTest;
using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using Util::System::CodeTrust;

TEST(LuaBlockTrustTest, ScriptsWaitForTheProjectsTrust)
{
    BlockHarness harness(pluginFile);
    CodeTrust::restrict("/received");
    TestedBlock& block = harness.create("FilterLuaNumber", "block");
    block.set("declarationScript", "print('declared')");
    block.set("stepScript", "print('step')");
    block.feed("inData[0]", BlockTest::matrix(1, 1, {1}), 1.0);
    harness.passes(3);
    CodeTrust::trust("/received");
    EXPECT_EQ(std::vector<std::string>{}, linesAt(harness, Poco::Message::PRIO_INFORMATION));
    EXPECT_EQ(std::vector<std::string>{"block: the scripts do not run: the project is not trusted"},
              linesAt(harness, Poco::Message::PRIO_WARNING))
        << "said once";

    block.feed("inData[0]", BlockTest::matrix(1, 1, {2}), 2.0);
    harness.passes(1);
    EXPECT_EQ((std::vector<std::string>{"declared", "step"}),
              linesAt(harness, Poco::Message::PRIO_INFORMATION));
}
