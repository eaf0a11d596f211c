// The build thread on the fake kit with stand-in tools: the KX51xx headers
// and Makefile from small templates, make and the size tool; the device
// generator's project, command and the SDK's summary; every way a tool can
// fail; what a build leaves of earlier builds and user files; and the
// objects that custom sensor flows name, in the Makefile. The names a build
// refuses are in BuildThreadNamesTest.cpp.
#include "BuildThreadFixture.h"

#include "Bench/BuildConfiguration.h"
#include "BuildRun.h"
#include "GroupProject.h"
#include "Util/System/DynamicLibrary.h"

#include <QElapsedTimer>

#include <filesystem>

namespace Bench
{
namespace Testing
{

TEST_F(BuildThreadTest, Kx51xxHeadersMakefileMakeAndSizes)
{
    writeKx51xxKit();
    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    // Debug shows in two places below: DEEPSLEEP is DISABLED in the firmware header, and the
    // compile rules get -O0 instead of -Os.
    configuration.setDebug(true);
    // The suffix is given without a dash; the build puts one before it, so "v1" reaches the
    // Makefile as "-v1".
    configuration.setFirmwareSuffix("v1");
    configuration.setFirmwareOption("rate", "50");
    BuildThread thread(&configuration);
    const BuildRun run = runBuild(thread);
    ASSERT_TRUE(run.succeeded) << run.reason;

    // The order counts as much as the texts: the firmware option is logged before the warning
    // about the firmware template, and the sensor option after it. The designers' files follow,
    // and make starts after the last of them. The sizes are the last log before "finished".
    const std::vector<std::string> expectedEvents = {
        "log: Configuring files...",
        "log: rate = 50",
        "log: Warning: the template " + _kit.getSdkDir() +
            "sources/Kx51xxFwConfig.h.in keeps @UNKNOWN@: no option of the kit's option files "
            "defines it",
        "log: acc = ON",
        "file: " + _build + "/Max.inc",
        "file: " + _build + "/Max_wrap.c",
        "file: " + _build + "/Min.inc",
        "file: " + _build + "/Min_wrap.c",
        "log: Building firmware...",
        "log: Executing 'make' command",
        "log: ",
        "log: Execution of 'make' successful",
        "log: Firmware RAM size: 2500 bytes\nFirmware ROM size: 40500 bytes (25035 bytes "
        "remaining)",
        "finished"};
    EXPECT_EQ(expectedEvents, run.events);
    // The flag that comes with a file's name is true for the .inc files and false for the _wrap.c
    // files.
    EXPECT_EQ((std::vector<std::pair<std::string, bool>>{{_build + "/Max.inc", true},
                                                         {_build + "/Max_wrap.c", false},
                                                         {_build + "/Min.inc", true},
                                                         {_build + "/Min_wrap.c", false}}),
              run.files);

    // The placeholder that no option fills is written out unchanged, with its at signs.
    EXPECT_EQ("#define DEEPSLEEP DISABLED\n#define RATE 50\n#define KEEP @UNKNOWN@\n",
              readFile(_build + "/Kx51xxFwConfig.h"));
    // "@@" holds no name, so it is no placeholder: it stays, and the events above have no warning
    // for it.
    EXPECT_EQ("#define ACC ON\n#define GROUP @@\n", readFile(_build + "/Kx51xxSensorConfig.h"));
    // The kit gives the SDK folder with a slash at its end, but the Makefile names it without one.
    std::string sdk = _kit.getSdkDir();
    sdk.pop_back();
    const std::string work = _work.path();
    // Expected rule of one object in this debug build. "$<" and "$@" stay in the text, for make to
    // fill.
    const auto rule = [&](const std::string& object, const std::string& source)
    { return "bin/" + object + ": " + source + "\n\t$(CC) $(C_FLAGS) -O0 -c $< -o $@\n"; };
    // Blanks in paths are escaped with a backslash, or make would split "dir a" into two words.
    // The library is listed with its full path and gets no compile rule, yet the program depends
    // on it as on the objects. The quotes of the suffix are escaped so that they survive the shell
    // and reach the compiler as part of a string.
    const std::string expectedMakefile =
        "SDK=" + sdk + "\nTOOLS=" + _kit.getHome() + "toolchain/linaro/bin\nCHIP=5199\n" +
        "DEFS=-DCUSTOM_FW_VERSION_MAJOR=VLT_KX5199_FW_VERSION_MAJOR "
        "-DCUSTOM_FW_VERSION_MINOR=VLT_KX5199_FW_VERSION_MINOR "
        "-DCUSTOM_FW_VERSION_PATCH=VLT_KX5199_FW_VERSION_PATCH "
        "-DCUSTOM_FW_VERSION_SUFFIX=\\\"-v1\\\"\n" +
        "INC=-I" + sdk + "/sources  -I" + _build + " -I" + work + "dir\\ a/ -I" + work + "b/\n" +
        "OBJS= bin/Max_wrap.obj bin/Min_wrap.obj bin/same.obj " + work + "dir\\ a/lib.a\n" +
        "all: bin/demo.elf\n" + rule("Max_wrap.obj", _build + "/Max_wrap.c") +
        rule("Min_wrap.obj", _build + "/Min_wrap.c") + rule("same.obj", work + "b/same.c") +
        "bin/demo.elf: bin/Max_wrap.obj\nbin/demo.elf: bin/Min_wrap.obj\n"
        "bin/demo.elf: bin/same.obj\n" +
        "bin/demo.elf: " + work + "dir\\ a/lib.a\n" + "KEEP=@NOT_A_PLACEHOLDER@\n";
    EXPECT_EQ(expectedMakefile, readFile(_build + "/Makefile"));
    EXPECT_EQ("/* max */", readFile(_build + "/Max.inc"));

    // One call of make does the whole build, started in the build folder, because the Makefile's
    // object paths such as bin/same.obj are relative to it.
    const std::vector<StandInCall> makeCalls = readStandInCalls(_make);
    ASSERT_EQ(1u, makeCalls.size());
    EXPECT_EQ((std::vector<std::string>{"all", "-s"}), makeCalls[0].arguments);
    EXPECT_EQ(_build, makeCalls[0].workingDir);
    // The size tool gets the full path of the program, though it runs in the folder that holds it.
    const std::vector<StandInCall> sizeCalls = readStandInCalls(_size);
    ASSERT_EQ(1u, sizeCalls.size());
    EXPECT_EQ(std::vector<std::string>{_build + "/bin/demo.elf"}, sizeCalls[0].arguments);
    EXPECT_EQ(_build + "/bin", sizeCalls[0].workingDir);
    // The size tool's log is gone after the build, while the log of the build itself stays for the
    // user.
    EXPECT_FALSE(std::filesystem::exists(_build + "/bin/size.log"));
    EXPECT_TRUE(std::filesystem::exists(_build + "/build-out.log"));

    // A release build without suffix; Max's source has the name of Min's:
    // both rules build the same object.
    configuration.setDebug(false);
    // An empty suffix must not leave a lone dash behind; the define is still passed, as an empty
    // string.
    configuration.setFirmwareSuffix("");
    _work.write("a/same.c", "");
    // The folder is given without a slash at its end here; the rule expected below still reads
    // "a/same.c", so the build adds the separator.
    designer(_kx.main()->getFilter("Max"))->getSourceDirProperty().set(work + "a");
    BuildThread release(&configuration);
    ASSERT_TRUE(runBuild(release).succeeded);
    // RATE is still 50, because the option was set on the configuration that both builds share.
    // DEEPSLEEP follows the debug flag, which is now off.
    EXPECT_EQ("#define DEEPSLEEP ENABLED\n#define RATE 50\n#define KEEP @UNKNOWN@\n",
              readFile(_build + "/Kx51xxFwConfig.h"));
    const std::string makefile = readFile(_build + "/Makefile");
    EXPECT_NE(std::string::npos, makefile.find("-DCUSTOM_FW_VERSION_SUFFIX=\\\"\\\"\n"));
    EXPECT_NE(std::string::npos, makefile.find("$(C_FLAGS) -Os -c"));
    // No rule of the debug build may be left in the Makefile.
    EXPECT_EQ(std::string::npos, makefile.find("-O0"));
    // The list is not freed of duplicates: both sources give bin/same.obj, so it stands there
    // twice. The library of "dir a" has left the list, since Max takes its sources from another
    // folder now.
    EXPECT_EQ("OBJS= bin/Max_wrap.obj bin/Min_wrap.obj bin/same.obj bin/same.obj",
              lineStarting(makefile, "OBJS="));
    EXPECT_NE(std::string::npos, makefile.find("bin/same.obj: " + work + "a/same.c\n"));
    EXPECT_NE(std::string::npos, makefile.find("bin/same.obj: " + work + "b/same.c\n"));
}

// Checks two separate things: the size of the image, which decides whether the build fails, and
// the line of the size tool, which is used for the summary.
TEST_F(BuildThreadTest, ImageSizeAndSummaryLines)
{
    struct Case
    {
        // Size of the built image in bytes. 65023 still fits, and 65024 is the first size that
        // fails.
        std::size_t image;
        // What the size tool prints. The first and second numbers add up to the ROM size, the
        // second and third to the RAM size; the later fields are not used.
        std::string sizeLine;
        std::string result; // the last log, or the failure
    };
    // In the first case ROM is 40000 + 500 = 40500, RAM is 500 + 2000 = 2500, and 65535 - 40500 =
    // 25035 bytes remain. A field that is no number counts 0 but keeps its place: "70000 x 1"
    // gives ROM 70000 and RAM 0 + 1 = 1. The remainder is then 65535 - 70000 = -4465, and the
    // build still succeeds, since the limit is checked on the image of 100 bytes.
    const Case cases[] = {
        {65023, "  40000     500    2000   42500    a604 x",
         "Firmware RAM size: 2500 bytes\nFirmware ROM size: 40500 bytes (25035 bytes remaining)"},
        {65024, "  40000     500    2000   42500    a604 x",
         "failed: Runtime exception: FLASH is full"},
        // Fewer fields: the missing ones count 0.
        {100, " 40000   500",
         "Firmware RAM size: 500 bytes\nFirmware ROM size: 40500 bytes "
         "(25035 bytes remaining)"},
        {100, "70000 x 1",
         "Firmware RAM size: 1 bytes\nFirmware ROM size: 70000 bytes (-4465 "
         "bytes remaining)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sizeLine + " " + std::to_string(c.image));
        // The kit is written anew in each round, before the environment is made from it.
        writeKx51xxKit(c.image, c.sizeLine);
        const auto environment = makeEnvironment();
        BuildConfiguration configuration(environment.get());
        configuration.initialize(_device);
        BuildThread thread(&configuration);
        const BuildRun run = runBuild(thread);
        // back() on an empty list would be undefined, so the test stops here when the run gave no
        // events.
        ASSERT_FALSE(run.events.empty());
        // A build that succeeds ends with "finished", so its summary is the event before the last.
        // A failure is itself the last event.
        if (run.succeeded)
            EXPECT_EQ("log: " + c.result, run.events[run.events.size() - 2]);
        else
            EXPECT_EQ(c.result, run.events.back());
    }
}

// The build itself succeeds here, and the missing sizes alone turn the whole run into a failure.
TEST_F(BuildThreadTest, ASizeToolThatCannotStartFailsTheBuild)
{
    writeKx51xxKit();
    // The toolchain's own tool is there but cannot be started.
    std::filesystem::permissions(_size, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write);
    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    // Both time limits are set to a second, so a tool that hangs could not hold up the test for
    // long.
    BuildThread thread(&configuration, nullptr, 1000, 1000);
    const BuildRun run = runBuild(thread);
    EXPECT_FALSE(run.succeeded);
    // Compares the start of the reason alone, because the text after the colon is the system's own
    // and differs between platforms.
    EXPECT_EQ(0u, run.reason.find("Runtime exception: Cannot start 'arm-none-eabi-size': "))
        << run.reason;
    EXPECT_EQ("failed: " + run.reason, run.events.back());
}

TEST_F(BuildThreadTest, DeviceGeneratorProjectCommandAndSummary)
{
    // The generator writes the lists in a form of its own: a source from a
    // folder with a blank reaches it.
    _work.write("dir a/same.c", "");
    StandInTool tool;
    tool.files = {generatorImage()};
    const std::string program = tool.write(_work.path() + "tools/build-tool");
    StandInTool summary;
    // One line goes to standard output and one to standard error. Both are expected in a single
    // log entry, output first.
    summary.standardOutput = {"RAM: 1 bytes"};
    summary.standardError = {"ROM: 2 bytes"};
    const std::string summaryProgram = summary.write(_work.path() + "tools/summary");
    // Two options are given definitions that are already in use: "dbg" has the one of the debug
    // flag, and the sensor option "twin" the one of the firmware option "rate". The summary
    // command's arguments are placeholders that the build fills.
    const auto environment = generatorEnvironment(
        "fw-config.fw.dbg.type.definition = CFG_DEBUG\nfw-config.fw.dbg.name = Dbg\n"
        "fw-config.fw.dbg.values = X\n"
        "fw-config.sensor.twin.type.definition = CFG_RATE\nfw-config.sensor.twin.values = A\n"
        "sdk.command.build-summary.path = " +
        summaryProgram +
        "\nsdk.command.build-summary.arg.1 = ${_PROJECT_NAME_}\n"
        "sdk.command.build-summary.arg.2 = ${_PROJECT_OUTPUT_DIR_}\n"
        "sdk.command.build-summary.arg.3 = ${_PROJECT_SOURCE_DIR_}\n"
        "sdk.command.build-summary.working-dir = " +
        _work.path() + "\n");
    // The blank in "demo x" and in the working folder shows that the command is started with a
    // list of arguments and not as one line to be split at blanks.
    deviceGenerator().setBuildCommand(program, {"--project", "demo x"}, _work.path() + "dir a");
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    BuildThread thread(&configuration);
    const BuildRun run = runBuild(thread);
    ASSERT_TRUE(run.succeeded) << run.reason;

    const GeneratorDouble& generator = deviceGenerator();
    ASSERT_EQ(1u, generator.configured.size());
    const GeneratorDouble::Configuration& project = generator.configured[0];
    EXPECT_EQ("demo", project.projectName);
    // No suffix was set on this configuration, and the version is then "custom".
    EXPECT_EQ("custom", project.version);
    EXPECT_EQ(_build, project.sourceDirectory);
    // The first value of a key wins: the debug flag before the options,
    // firmware options before sensor options.
    EXPECT_EQ((GeneratorDouble::FirmwareOptionMap{
                  {"CFG_DEBUG", "DISABLED"}, {"CFG_RATE", "10"}, {"CFG_ACC", "ON"}}),
              project.options);
    // The generator gets the plain paths: the blank in "dir a" is not escaped here, unlike in the
    // Makefile of a KX51xx build.
    EXPECT_EQ((GeneratorDouble::FileSet{_build + "/Max_wrap.c", _build + "/Min_wrap.c",
                                        _work.path() + "dir a/same.c", _work.path() + "b/same.c"}),
              project.sources);
    // This one is a list, so the order is checked too: the folder of Max comes before the folder
    // of Min.
    EXPECT_EQ((GeneratorDouble::FileList{_work.path() + "dir a/", _work.path() + "b/"}),
              project.includeDirectories);
    // The library found among the sources is handed over apart from them.
    EXPECT_EQ(GeneratorDouble::FileSet{_work.path() + "dir a/lib.a"}, project.libraries);
    EXPECT_EQ(std::vector<std::string>{"demo"}, generator.buildCommandsAsked);

    const std::vector<StandInCall> calls = readStandInCalls(program);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ((std::vector<std::string>{"--project", "demo x"}), calls[0].arguments);
    EXPECT_EQ(_work.path() + "dir a", calls[0].workingDir);
    const std::vector<StandInCall> summaries = readStandInCalls(summaryProgram);
    ASSERT_EQ(1u, summaries.size());
    // The output folder is filled in with a slash at its end and the source folder without one; a
    // summary command that joins paths depends on this.
    EXPECT_EQ((std::vector<std::string>{"demo", _build + "/bin/", _build}), summaries[0].arguments);
    EXPECT_EQ(_work.path(), summaries[0].workingDir + "/");

    // "dbg = X" and "twin = A" are logged although their values lose against the earlier ones and
    // do not reach the generator. The log shows the options as chosen, not the map that results.
    const std::vector<std::string> expectedLogs = {"Configuring files...",
                                                   "dbg = X",
                                                   "rate = 10",
                                                   "acc = ON",
                                                   "twin = A",
                                                   "Building firmware...",
                                                   "Executing 'build-tool' command",
                                                   "",
                                                   "Execution of 'build-tool' successful",
                                                   "Retrieving build summary...",
                                                   "Executing 'summary' command",
                                                   "RAM: 1 bytes\nROM: 2 bytes\n"};
    EXPECT_EQ(expectedLogs, run.logs);

    // Without a summary command the build ends after the build command.
    const auto plain = generatorEnvironment();
    // A second configuration is needed because the environment without the summary command is a
    // new one. The build command set on the generator above is used again.
    BuildConfiguration second(plain.get());
    second.initialize(_device);
    BuildThread quiet(&second);
    const BuildRun without = runBuild(quiet);
    ASSERT_TRUE(without.succeeded) << without.reason;
    EXPECT_EQ("Execution of 'build-tool' successful", without.logs.back());
}

TEST_F(BuildThreadTest, EveryWayAToolFails)
{
    struct Case
    {
        const char* what;
        StandInTool build;
        StandInTool summary;
        // True when no file is written at the tool's path, so that starting it must fail.
        bool missing;
        std::string result; // "finished", or the start of the failure's reason
    };
    StandInTool exits2;
    exits2.exitCode = 2;
    StandInTool crashes;
    crashes.end = StandInTool::End::Crash;
    StandInTool hangs;
    hangs.end = StandInTool::End::Sleep;
    StandInTool warns;
    // Text on standard error with exit code 0 is a warning and not a failure.
    warns.standardError = {"warning: careful"};
    // The reasons name a tool by its file name without the folder. A hang has a different text for
    // the build command and for the summary, so a user can tell which step was stopped. Reasons
    // that end with a colon and a blank go on with text from the system.
    const Case cases[] = {
        {"exit code",
         exits2,
         {},
         false,
         "Runtime exception: An error occurred when executing 'tool' process (exit code: 2)"},
        {"crash", crashes, {}, false, "Runtime exception: Aborting execution of 'tool' process: "},
        {"hang",
         hangs,
         {},
         false,
         "Runtime exception: Compilation is taking too long. Aborting process 'tool'."},
        {"missing", {}, {}, true, "Runtime exception: Cannot start 'tool': "},
        {"summary hangs",
         {},
         hangs,
         false,
         "Runtime exception: Timeout. Aborting process 'summary'."},
        {"summary crashes",
         {},
         crashes,
         false,
         "Runtime exception: Process 'summary' did not exit normally: "},
        {"summary exit code",
         {},
         exits2,
         false,
         "Runtime exception: An error occurred when executing 'summary' process (exit code: 2)"},
        {"error output", warns, {}, false, "finished"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new folder for each row keeps the tools and their call records apart.
        TemporaryFolder tools;
        StandInTool build = c.build;
        // The table's rows are const, so the image is added to a copy.
        build.files = {generatorImage()};
        const std::string program =
            c.missing ? tools.path() + "tool" : build.write(tools.path() + "tool");
        const std::string summary = c.summary.write(tools.path() + "summary");
        // The path of the summary command changes with the folder, so the environment has to be
        // made anew for each row.
        const auto environment =
            generatorEnvironment("sdk.command.build-summary.path = " + summary + "\n");
        deviceGenerator().setBuildCommand(program, {}, tools.path());
        BuildConfiguration configuration(environment.get());
        configuration.initialize(_device);
        BuildThread thread(&configuration, nullptr, 1000, 1000);
        QElapsedTimer clock;
        clock.start();
        const BuildRun run = runBuild(thread);
        // Limits of a second are what ends a hang; nothing else waits.
        EXPECT_LT(clock.elapsed(), 10000);
        if (c.result == "finished")
        {
            EXPECT_TRUE(run.succeeded) << run.reason;
            // What the tool wrote to standard error must reach the log as a line of its own, even
            // though the build succeeded.
            EXPECT_NE(std::string::npos, run.allLogs().find("\nwarning: careful\n"));
            continue;
        }
        EXPECT_FALSE(run.succeeded);
        // Zero means that the reason begins with the expected text; what follows may differ
        // between systems.
        EXPECT_EQ(0u, run.reason.find(c.result)) << run.reason;
        EXPECT_EQ("failed: " + run.reason, run.events.back());
    }
}

// A build has to know which files the build before it generated. The test puts files of the user
// into the same folder, builds three times and looks at what is left.
TEST_F(BuildThreadTest, OnlyWhatABuildGeneratedIsRemovedByTheNext)
{
    StandInTool tool;
    tool.files = {generatorImage()};
    setGeneratorTool(tool);
    const auto environment = generatorEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    // The folder is made before any build, so the user's files are already there when the first
    // one runs.
    std::filesystem::create_directories(_build);
    // mine.c and notes.inc have the same endings as generated files. A cleanup that went by the
    // ending alone would delete them.
    std::ofstream(_build + "/mine.c") << "int mine;";
    std::ofstream(_build + "/notes.inc") << "mine too";
    BuildThread first(&configuration);
    ASSERT_TRUE(runBuild(first).succeeded);
    for (const char* name : {"Max.inc", "Max_wrap.c", "Min.inc", "Min_wrap.c"})
        EXPECT_TRUE(std::filesystem::exists(_build + "/" + name)) << name;

    // Without designers the second build generates nothing of them.
    configuration.clearSelectedDesignerBlocks();
    BuildThread second(&configuration);
    ASSERT_TRUE(runBuild(second).succeeded);
    for (const char* name : {"Max.inc", "Max_wrap.c", "Min.inc", "Min_wrap.c"})
        EXPECT_FALSE(std::filesystem::exists(_build + "/" + name)) << name;
    EXPECT_EQ("int mine;", readFile(_build + "/mine.c"));
    EXPECT_EQ("mine too", readFile(_build + "/notes.inc"));
    // The build before this one generated no designer files. The third run shows that with nothing
    // to remove the user's file is still left alone.
    BuildThread third(&configuration);
    ASSERT_TRUE(runBuild(third).succeeded);
    EXPECT_TRUE(std::filesystem::exists(_build + "/mine.c"));
}

// Options are checked before anything is written, so a refused value leaves neither a header nor a
// Makefile, and make is not started.
TEST_F(BuildThreadTest, AValueAnOptionDoesNotAllowStopsTheBuildFirst)
{
    writeKx51xxKit();
    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    // Written into the header as it is, the first value would end its line and add a #define of
    // its own. The second is a plain word that is not among the allowed values. One belongs to a
    // firmware option and the other to a sensor option, as the two kinds have separate setters.
    const std::pair<const char*, const char*> values[] = {{"rate", "99\n#define EVIL 1"},
                                                          {"acc", "MAYBE"}};
    for (const auto& [id, value] : values)
    {
        SCOPED_TRACE(id);
        // A copy of the options, to be put back at the end of the round.
        BuildConfiguration::OptionValueMap kept = configuration.getFirmwareOptions();
        if (std::string(id) == "rate")
            configuration.setFirmwareOption(id, value);
        else
            configuration.setSensorOption(id, value);
        BuildThread thread(&configuration);
        const BuildRun run = runBuild(thread);
        // The reason repeats the refused value unchanged, with its line break.
        EXPECT_EQ(std::string("Invalid argument: Invalid value '") + value + "' for option '" + id +
                      "'",
                  run.reason);
        for (const char* file : {"Kx51xxFwConfig.h", "Kx51xxSensorConfig.h", "Makefile"})
            EXPECT_FALSE(std::filesystem::exists(_build + "/" + file)) << file;
        EXPECT_TRUE(readStandInCalls(_make).empty());
        // Without this the bad rate would still be set in the next round and would be reported
        // instead of the value of "acc".
        configuration.getFirmwareOptions() = kept;
        configuration.setSensorOption("acc", "ON");
    }
}

// A placeholder of a header template that no option of the kit fills stays
// as it is (a kit may keep one on purpose); the log names, in one warning
// line per template, each one left, and the build goes on to make.
TEST_F(BuildThreadTest, APlaceholderNoOptionFillsStaysAndIsNamed)
{
    struct Case
    {
        const char* what;
        std::string fwTemplate;
        std::string sensorTemplate;
        std::string fwHeader;
        std::string sensorHeader;
        std::vector<std::string> warnings;
    };
    const std::string sources = _kit.getSdkDir() + "sources/";
    // Builds the expected warning. A comma in the names means more than one placeholder, and the
    // sentence then ends with "them" instead of "it".
    const auto warning = [&sources](const std::string& file, const std::string& names)
    {
        return "Warning: the template " + sources + file + ".in keeps " + names +
               ": no option of the kit's option files defines " +
               (names.find(',') == std::string::npos ? "it" : "them");
    };
    // "@@" and "a@b" are no placeholders, so the first case expects no warning. In the last case
    // @CFG_B@ stands twice in the template but is named once, and the names are sorted: @CFG_B@
    // comes before @KX51XX_CFG_SLEEP@, although the template has them the other way round.
    const Case cases[] = {
        {"all filled",
         "#define RATE @CFG_RATE@\n",
         "#define ACC @CFG_ACC@ @@ a@b\n",
         "#define RATE 10\n",
         "#define ACC ON @@ a@b\n",
         {}},
        {"a sensor one",
         "#define RATE @CFG_RATE@\n",
         "#define ACC @CFG_ACC@\n#define GYR @CFG_GYR@\n",
         "#define RATE 10\n",
         "#define ACC ON\n#define GYR @CFG_GYR@\n",
         {warning("Kx51xxSensorConfig.h", "@CFG_GYR@")}},
        {"two of the firmware, one of the sensors",
         "@CFG_RATE@ @KX51XX_CFG_SLEEP@ @CFG_B@ @CFG_B@\n",
         "@CFG_ACC@ @Y@\n",
         "10 @KX51XX_CFG_SLEEP@ @CFG_B@ @CFG_B@\n",
         "ON @Y@\n",
         {warning("Kx51xxFwConfig.h", "@CFG_B@, @KX51XX_CFG_SLEEP@"),
          warning("Kx51xxSensorConfig.h", "@Y@")}},
    };
    writeKx51xxKit();
    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The templates change while the environment and the configuration stay the same, so a
        // build has to read them when it runs.
        _kit.writeKx51xxTemplates(c.fwTemplate, c.sensorTemplate, MakefileTemplate, RuleTemplate);
        BuildThread thread(&configuration);
        const BuildRun run = runBuild(thread);
        ASSERT_TRUE(run.succeeded) << run.reason;
        EXPECT_EQ(c.fwHeader, readFile(_build + "/Kx51xxFwConfig.h"));
        EXPECT_EQ(c.sensorHeader, readFile(_build + "/Kx51xxSensorConfig.h"));
        std::vector<std::string> warnings;
        for (const std::string& log : run.logs)
            if (log.rfind("Warning: ", 0) == 0)
                warnings.push_back(log);
        // The order is compared too: the warning about the firmware template comes before the one
        // about the sensor template.
        EXPECT_EQ(c.warnings, warnings);
        // A placeholder left over does not keep the build from running make.
        EXPECT_EQ(1u, readStandInCalls(_make).size());
        // The record grows with each call, so it is removed to let the next round count from zero.
        std::filesystem::remove(_make + ".calls");
    }
}

// Builds of custom sensor flows whose blocks name object files: each
// group's block names the matrix blocks' object, whose C the application
// ships, and two objects it does not ship.
class BuildThreadGroupsTest : public KestrelBuildFixture
{
protected:
    // The project's folder and file name decide where the build goes: "demo" in the work folder
    // gives "demo-build".
    void SetUp() override
    {
        _groups.project.project()->setPath(QString::fromStdString(_work.path()));
        _groups.project.project()->setFileName("demo");
    }

    TemporaryFolder _work;
    // The last object has a folder in its name. It begins like the shipped one after the slash,
    // but must be linked as it is given and not compiled.
    GroupProject _groups{"<object-file>vltn_blocks_matrix.o</object-file>"
                         "<object-file>vendor_dsp.o</object-file>"
                         "<object-file>lib/vltn_blocks_edge.o</object-file>"};
};

// Two groups name the same three objects, so the test also shows which entries are merged and
// which are repeated.
TEST_F(BuildThreadGroupsTest, ShippedBlockObjectsAreCompiledFromTheApplicationsSources)
{
    writeKx51xxKit(_kit, 100, DefaultSizeLine);
    // The second group takes its input from the output of the first, so the flow holds both one
    // after the other.
    EmbeddableGroupElement* first = _groups.group("First", _groups.sensor->getOutputPin("data"), 0);
    _groups.group("Second", GroupProject::outputOf(first), 1);
    const auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_groups.device);
    BuildThread thread(&configuration);
    const BuildRun run = runBuild(thread);
    ASSERT_TRUE(run.succeeded) << run.reason;

    // The application's folder may contain blanks, so the expected path is escaped with the
    // function of the build itself.
    const std::string blocks =
        BuildThread::escapeSpaces(Util::System::getApplicationDirectory() + "/firmware/blocks");
    const std::string makefile = readFile(_work.path() + "demo-build/Makefile");
    std::string sdk = _kit.getSdkDir();
    sdk.pop_back();
    // The include folder of the blocks appears once, although two groups need it.
    EXPECT_EQ("INC=-I" + sdk + "/sources  -I" + _work.path() + "demo-build -I" + blocks +
                  "/include",
              lineStarting(makefile, "INC="));
    // The shipped object moves to bin, changes its ending to .obj and is listed once. The other
    // two keep the names they were given and appear once for each group.
    EXPECT_EQ("OBJS= bin/CsDesignerFromEmbGroup_First_wrap.obj "
              "bin/CsDesignerFromEmbGroup_Second_wrap.obj bin/vltn_blocks_matrix.obj "
              "vendor_dsp.o lib/vltn_blocks_edge.o vendor_dsp.o lib/vltn_blocks_edge.o",
              lineStarting(makefile, "OBJS="));
    EXPECT_NE(std::string::npos,
              makefile.find("bin/vltn_blocks_matrix.obj: " + blocks +
                            "/src/vltn_blocks_matrix.c\n\t$(CC) $(C_FLAGS) -Os -c $< -o $@\n"))
        << makefile;
    // A second rule for the same object would make GNU make warn and drop the first, so the source
    // must occur once.
    EXPECT_EQ(1u, occurrences(makefile, "vltn_blocks_matrix.c"));
    EXPECT_EQ(1u, occurrences(makefile, "bin/demo.elf: bin/vltn_blocks_matrix.obj\n"));
    // Naming a prerequisite twice does no harm in make, so these lines are repeated for the second
    // group.
    EXPECT_EQ(2u, occurrences(makefile, "bin/demo.elf: vendor_dsp.o\n"));
    EXPECT_EQ(2u, occurrences(makefile, "bin/demo.elf: lib/vltn_blocks_edge.o\n"));
}

} // namespace Testing
} // namespace Bench
