// Every program the application ships beside it, run as a user runs it with
// --help or -h: its usage on the standard output, exit code 0, nothing else
// done. The desktop programs run without a display and on a platform that
// needs one, so that one that made its application object would fail.
#include "ConsoleToolRun.h"

#include <gtest/gtest.h>

namespace
{

using ProgramHelpTest = ConsoleTest::ToolTest;

TEST_F(ProgramHelpTest, EveryProgramPrintsItsUsage)
{
    const std::pair<const char*, const char*> programs[] = {
        {GRAPHMIGRATE, "graphmigrate"},
        {MAKEPILOT, "makepilot"},
        {QUILLBENCHEX, "QuillbenchEX"},
        {QUILLBENCHPLAYEREX, "QuillbenchPlayerEX"},
    };
    const std::vector<std::string> calls[] = {{"--help"}, {"-h"}, {"demo.flow", "--help"}};
    for (const auto& [program, name] : programs)
    {
        std::string first;
        for (const std::vector<std::string>& args : calls)
        {
            SCOPED_TRACE(std::string(name) + " " + args.back());
            const auto result = runIn(program, args, _folder.path(), {{"QT_QPA_PLATFORM", "xcb"}});
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.errors, "");
            EXPECT_EQ(result.output.rfind("usage: " + std::string(name) + " ", 0), 0u)
                << result.output;
            EXPECT_NE(result.output.find("\n-h, --help "), std::string::npos) << result.output;
            if (first.empty())
                first = result.output;
            EXPECT_EQ(result.output, first);
        }
    }
}

} // namespace
