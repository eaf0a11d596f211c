// Lua blocks of a project that is not trusted: passes run neither script,
// say so once, and run both from the first pass after the trust.
#include "LuaBlockTestSupport.h"

#include "Util/System/CodeTrust.h"

#include <Poco/File.h>
#include <Poco/TemporaryFile.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

// A trusted project's block reaches a Lua file of the project's folder; the
// file is edited afterwards, as another program would. The edited code does
// not run: the script gets an error naming the file, and the project waits
// for the user's word again.
TEST(LuaBlockTrustTest, AFileAScriptReachesRunsOnlyAsTheTrustFirstSawIt)
{
    struct Case
    {
        const char* loader;
        const char* call; // %s: the file's path
    };
    const std::vector<Case> cases = {
        {"require", "require('reached')"},
        {"dofile", "dofile([[%s]])"},
        {"loadfile", "assert(loadfile([[%s]]))()"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loader);
        const Poco::TemporaryFile folder;
        Poco::File(folder.path()).createDirectories();
        const std::string path = folder.path() + "/reached.lua";
        const auto write = [&path](const std::string& text)
        {
            std::ofstream(path + ".new") << text;
            ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
        };
        write("print('first')");
        char call[512];
        std::snprintf(call, sizeof call, c.call, path.c_str());
        const std::string script =
            "package.path = [[" + folder.path() + "/?.lua;]] .. package.path\n" + call;

        BlockHarness harness(pluginFile);
        CodeTrust::track({});
        CodeTrust::trust(folder.path());
        TestedBlock& first = harness.create("FilterLuaNumber", "first");
        first.set("stepScript", script);
        first.feed("inData[0]", BlockTest::matrix(1, 1, {1}), 1.0);
        harness.passes(1);
        EXPECT_EQ(1u, CodeTrust::getTracked().count(path)) << "recorded at its first load";

        write("print('edited')");
        // A new state: require reads the file again, as after a new start.
        TestedBlock& second = harness.create("FilterLuaNumber", "second");
        second.set("stepScript", script);
        second.feed("inData[0]", BlockTest::matrix(1, 1, {2}), 2.0);
        first.feed("inData[0]", BlockTest::matrix(1, 1, {2}), 2.0);
        harness.passes(1);
        std::string errors;
        for (const std::string& line : linesAt(harness, Poco::Message::PRIO_ERROR))
            errors += line + "\n";
        const std::string named =
            "'" + path + "' does not run: it changed since the project was trusted";
        EXPECT_NE(std::string::npos, errors.find(named)) << errors;
        EXPECT_FALSE(CodeTrust::isTrusted());
        const std::vector<std::string> printed = linesAt(harness, Poco::Message::PRIO_INFORMATION);
        EXPECT_EQ(std::vector<std::string>{"first"}, printed) << "the edited file never ran";
        CodeTrust::untrack();
        CodeTrust::trust("");
    }
}
