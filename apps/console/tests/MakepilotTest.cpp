// makepilot run on project files and kit folders written here.
#include "MakepilotFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace
{

using ConsoleTest::kxTestProject;
using ConsoleTest::MakepilotTest;

// The formatter turns the footer's tabs into spaces.
const char* const PilotHelp =
    "usage: makepilot --project <flow> --sdkdir <sdkdir> [--plugindir <plugindir>]... \n"
    "          [--clean [--clean]] [--trust]\n"
    "This tool builds a minimal firmware from a flow.\n"
    "\n"
    "-h, --help                    display help information on command line \n"
    "                              arguments\n"
    "-fproject, --project=project  Project to load\n"
    "-dsdkdir, --sdkdir=sdkdir     SDK directory\n"
    "-ppaths, --plugindir=paths    Plugin directory(ies) the tools must use. Paths \n"
    "                              must be concatenated in a single string \n"
    "                              separated with ';'\n"
    "-c, --clean                   If provided once, clean build output if build is\n"
    "                              successful. If provided twice, always clean \n"
    "                              build output.\n"
    "--trust                       Build the project even when it is not trusted\n"
    "\n"
    "<flow>     path to the .flow file to build\n"
    "<sdkdir>   path to the SDK (e.g. kestrel subdirectory of Quillbench \n"
    "installation)\n"
    "<plugindir>    path to the plugins directory (e.g. bin subdirectory of \n"
    "Quillbench installation)\n"
    "\n";

// Runs that end while the options are read, before anything is loaded: the
// error, once.
TEST_F(MakepilotTest, OptionErrors)
{
    // Options are handled in the order given, and the first failure ends the run. With "--project
    // none.flow -h" the missing file is reported before -h is reached, while "-h --project
    // none.flow" prints the help and exits with 0. Required options are checked only once the
    // arguments are used up, which is why an empty command line complains about project and not
    // about sdkdir.
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* out;
        std::string error; // printed after "ERROR: "
    } cases[] = {
        {{"--help"}, 0, PilotHelp, ""},
        {{"--project", "none.flow", "-h"},
         70,
         "",
         "Invalid argument: Could not find project: none.flow"},
        {{"-h", "--project", "none.flow"}, 0, PilotHelp, ""},
        {{}, 70, "", "Required option not specified: project"},
        {{"--project", "empty.flow"}, 70, "", "Required option not specified: sdkdir"},
        {{"--project", "empty.flow", "--sdkdir", "kit", "--project", "empty.flow"},
         70,
         "",
         "Option must not be given more than once: project"},
        {{"--project", "empty.flow", "--sdkdir"},
         70,
         "",
         "Missing option argument: sdkdir requires sdkdir"},
        {{"--project", "empty.flow", "--sdkdir", "home"},
         70,
         "",
         "Invalid argument: Invalid SDK directory: home (cannot find 'devices' subdirectory)"},
        {{"--project", "empty.flow", "--sdkdir", "kit", "--nothing"},
         70,
         "",
         "Unknown option specified: nothing"},
    };
    // The comparisons are exact, so a message printed twice or a stray line on either stream fails
    // the case. EXPECT rather than ASSERT lets the remaining cases run after a failure.
    for (const Case& c : cases)
    {
        // The joined arguments tell the failing case apart, since the table has no names:
        // "--project empty.flow " for the fifth one.
        std::string what;
        for (const std::string& arg : c.args)
            what += arg + " ";
        const auto result = run(c.args);
        EXPECT_EQ(result.status, c.code) << what;
        EXPECT_EQ(result.output, c.out) << what;
        EXPECT_EQ(result.errors, c.error.empty() ? "" : "ERROR: " + c.error + "\n") << what;
    }
}

// A relative project is loaded and named by its absolute path; its loading
// problems end the run.
TEST_F(MakepilotTest, LoaderErrors)
{
    // The text names one block of a plug-in version that is not installed, so reading it gives a
    // loading problem instead of a syntax error.
    Bench::Testing::writeTextFile(
        path("gone.flow"), Bench::Testing::projectText({"Z:FilterZeta:Gone-1.0.0"}).toUtf8());
    const auto result = run({"--project", "gone.flow", "--sdkdir", "kit"});
    // The loading line is already on the standard output when the run fails, which shows that the
    // options were accepted and that the failure came from reading the project.
    EXPECT_EQ(result.status, 70);
    EXPECT_EQ(result.output, "Loading \"" + path("gone.flow").toStdString() + "\"\n");
    // One "ERROR: " stands before the whole report: the reader's warning comes first and the
    // reason the run ended follows on a second line without a prefix.
    EXPECT_EQ(result.errors, "ERROR: Warning: Cannot use block factory 'Zeta' from block plugin "
                             "'Gone-1.0.0' because not found | Line: 4\n"
                             "Invalid argument: Cannot read project\n");
}

// The device plug-in: found through the plug-in folders, used by a block of
// its own type.
TEST_F(MakepilotTest, DevicePlugin)
{
    // Three projects, each one step further: neither sensor nor device block, a sensor without its
    // device block, and both. The first two must fail on the missing device block, the third must
    // get past it.
    Bench::Testing::writeTextFile(path("unused.flow"), kxTestProject({}, false));
    Bench::Testing::writeTextFile(path("sensor.flow"), kxTestProject({1}, false));
    Bench::Testing::writeTextFile(path("device.flow"), kxTestProject({1}));
    // The folder has to exist but holds no plug-in, so the cases that list it first pass only if
    // the search goes on to the next folder.
    ASSERT_TRUE(QDir().mkpath(path("none")));
    const std::string plugins = testPlugins();
    // The kit has no SDK for the device: the run got as far as the device block.
    const std::string noSdk = "Not found: No configuration found for this device: kxtest 1.0.0 "
                              "has no SDK folder in the kit: " +
                              path("kit").toStdString() + "/devices/kxtest/1.0.0/ does not exist\n";
    // Each case starts with "--project" and its file, as the loop reads the file name from
    // args[1]. The expected errors carry their own line end and, unlike those of OptionErrors, no
    // "ERROR: " prefix.
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"present but not used",
         {"--project", "unused.flow", "--plugindir", plugins},
         "Not found: Could not find device plugin\n"},
        {"used by a sensor only",
         {"--project", "sensor.flow", "--plugindir", plugins},
         "Not found: The project holds no device block of the device plugin KXTEST-1.0.0\n"},
        {"found in the second of two folders",
         {"--project", "device.flow", "--plugindir", "none;" + plugins},
         noSdk},
        {"folders split at a colon",
         {"--project", "device.flow", "--plugindir", "\"none:" + plugins + "\""},
         noSdk},
        {"two options", {"--project", "device.flow", "--plugindir", "none", "-p", plugins}, noSdk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy, because the cases are const and the options common to them all are appended
        // here. Appending leaves args[1] in place.
        auto args = c.args;
        // The projects are the test's own: trusted, they get to the device.
        args.insert(args.end(), {"--sdkdir", "kit", "--trust"});
        const auto result = run(args);
        // Even the cases that find the plug-in end with 70: the kit has no SDK folder for the
        // device, so nothing is ever built here.
        EXPECT_EQ(result.status, 70);
        EXPECT_EQ(result.output,
                  "Loading \"" + path(QString::fromStdString(args[1])).toStdString() + "\"\n");
        // The same noSdk text for three ways of giving the folders proves that a semicolon, a
        // colon inside quotes and a repeated option all lead to the plug-in.
        EXPECT_EQ(result.errors, c.err);
    }
}

} // namespace
