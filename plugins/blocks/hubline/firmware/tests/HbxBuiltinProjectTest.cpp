// The built-in Hubline project: the files made from an SDK folder the test
// writes, the tools looked up, and the build and flash commands, for the
// three boards; Debian's OpenOCD reads the flash arguments.
#include "Hub/HbxBuiltinProject.h"
#include "HubTest/EnvironmentSnapshot.h"
#include "WeftTest/LogCapture.h"

#include "Hub/ProjectFiles.h"
#include "Hub/SdkEnvironment.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace HbxBuiltinTest
{

using Hub::FirmwareFileList;

// An SDK folder whose templates show every placeholder, a source folder
// with a blank in its name, and the environment restored afterwards.
class HbxBuiltinProject : public ::testing::Test
{
protected:
    // The overrides are unset so that settings of the machine do not win over the folders made
    // here. The kestrel folder is named but not created, which leaves the toolchain at /usr/bin
    // until a test makes it. The snapshot is a member, so it is taken before this runs and
    // outlives TearDown.
    void SetUp() override
    {
        _root = Poco::TemporaryFile::tempName();
        _sdk = _root + "/sdk";
        _source = _root + "/my fw";
        std::filesystem::create_directories(_source);
        for (const char* name : {"VLTN_DEVICE_HBX_TOOLCHAIN_PATH", "VLTN_DEVICE_HBX_MAKE_PATH",
                                 "VLTN_DEVICE_HBX_OPENOCD_PATH", "VLTN_DEVICE_SDK_ROOT_DIR"})
            Hub::unsetEnvironmentVariable(name);
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH", _sdk);
        Poco::Environment::set("VLTN_KESTREL_HOME", _root + "/kestrel");
        writeTemplates(Hub::kHbxBoard);
        // An empty file is enough for the look-up; no test launches it.
        write(_sdk + "/openocd/bin/openocd", "", true);
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    // With executable set, the mode becomes read, write and execute for the owner only, replacing
    // what the file was created with.
    static void write(const std::string& path, const std::string& text, bool executable = false)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        if (executable)
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    // SetUp calls this for kHbxBoard only; a test that configures another board has to call it
    // first.
    void writeTemplates(const Hub::HbxBoard& board)
    {
        const std::string folder = _sdk + "/config/" + board.boardDirectory + "/eclipse/template/";
        write(folder + ".cproject.in", "<cproject name=\"@_PROJECT_NAME_@\"/>\n");
        write(folder + ".project.in", "<project>@_PROJECT_NAME_@ @_PROJECT_VERSION_@</project>\n");
        write(folder + "Debug-_PROJECT_NAME_-(no-load).launch.in", "launch @_PROJECT_NAME_@\n");
        // One line for each placeholder, so a test can compare the whole file and see which list
        // an entry went to. @CFG_USER@ is filled from an option of that name and not from the
        // project.
        write(folder + "Makefile.in", "DEFS =@_PROJECT_EXTRA_DEFS_@\n"
                                      "DEPS =@_PROJECT_EXTRA_DEPS_@\n"
                                      "IDIRS =@_PROJECT_EXTRA_IDIRS_@\n"
                                      "LDIRS =@_PROJECT_EXTRA_LDIRS_@\n"
                                      "CSRCS =@_PROJECT_EXTRA_CSRCS_@\n"
                                      "LIBS =@_PROJECT_EXTRA_LIBS_@\n"
                                      "FLAGS =@_PROJECT_EXTRA_FLAGS_@\n"
                                      "OBJS =@_PROJECT_EXTRA_OBJS_@\n"
                                      "@_PROJECT_EXTRA_RULES_@"
                                      "OUT = @_PROJECT_OUTPUT_DIR_@ @CFG_USER@ @_PROJECT_NAME_@\n");
        write(folder + "HbxExtConfig.h.in", "#define DEBUG_ON \"@_PROJECT_DEBUG_@\"\n");
    }

    // One source is relative with a blank, the other absolute. The set sorts them, so "/abs/z.c"
    // comes out first although it is given second. The build folder has a blank as well, so a
    // board with unquoted lists refuses this project.
    void configure(const Hub::HbxBoard& board, const Hub::FirmwareOptions& options = {})
    {
        Hub::configureHbxProject(board, "demo", "1.2", _source, options, {"src/a b.c", "/abs/z.c"},
                                 {"/inc"}, {"libm.a"});
    }

    std::string output(const std::string& name) const
    {
        return Hub::readWholeFile(_source + "/" + name);
    }
    std::string preferences() const { return _source + "/.settings/org.eclipse.cdt.core.prefs"; }

    // Set anew in SetUp for each test, so tests share no files.
    std::string _root;
    std::string _sdk;
    std::string _source;
    HubTest::EnvironmentSnapshot _environment;
};

TEST_F(HbxBuiltinProject, FilesFromTheTemplates)
{
    // The three options test three rules: "1" does not count as debugging, CFG_USER fills its own
    // placeholder, and an option called _PROJECT_NAME_ must not replace the real name, which stays
    // "demo" below.
    configure(Hub::kHbxBoard, {{"CFG_DEBUG", "1"}, {"CFG_USER", "u"}, {"_PROJECT_NAME_", "no"}});
    EXPECT_EQ("<cproject name=\"demo\"/>\n", output(".cproject"));
    // The version is put in with quotes around it, the name without.
    EXPECT_EQ("<project>demo \"1.2\"</project>\n", output(".project"));
    EXPECT_EQ("launch demo\n", output("Debug-demo-(no-load).launch"));
    // Built-in projects take only ON and ENABLED for debugging.
    EXPECT_EQ("#define DEBUG_ON \"no\"\n", output("HbxExtConfig.h"));
    const std::string s = _source;
    // The same folder is needed in two spellings: with a backslash where make splits targets and
    // prerequisites at blanks, and in quotes where the shell reads a command.
    const std::string escaped = _root + "/my\\ fw";
    // The order is fixed: the project's folder, the two SDK folders, then the caller's own.
    const std::string includes = " -I\"" + s + "\" -I\"" + _sdk +
                                 "/sources/HBX-Core/ExtFwk\" -I\"" + _sdk +
                                 "/sources/HBX-Core/Vltn/VSensor\" -I\"/inc\"";
    std::string libraryDirs = includes;
    for (std::size_t at = libraryDirs.find("-I"); at != std::string::npos;
         at = libraryDirs.find("-I", at))
        libraryDirs[at + 1] = 'L';
    // Object names come from the file name without its folder: "src/a b.c" gives objs/a b.c.o,
    // escaped as a target and quoted after -o. Makefile and HbxExtConfig.h stand in DEPS, which
    // every object rule lists, so a change to either rebuilds the objects.
    EXPECT_EQ("DEFS = \\\n\t-DHBX_EXTERNAL_CONFIG_FILE=\\\"HbxExtConfig.h\\\"\n"
              "DEPS = " +
                  escaped + "/Makefile " + escaped +
                  "/HbxExtConfig.h\n"
                  "IDIRS =" +
                  includes +
                  "\n"
                  "LDIRS =" +
                  libraryDirs +
                  "\n"
                  "CSRCS = \"/abs/z.c\" \"src/a b.c\"\n"
                  "LIBS = \"libm.a\"\n"
                  "FLAGS =\n"
                  "OBJS = $(OUTPUT_LOCAL)/objs/z.c.o $(OUTPUT_LOCAL)/objs/a\\ b.c.o\n"
                  "$(OUTPUT_LOCAL)/objs/z.c.o: $(OUTPUT_LOCAL)/objs /abs/z.c $(DEPS)\n"
                  "\t$(GCC) -c $(CFLAGS) $(IDIRS) $(DEFS) \"/abs/z.c\" -o "
                  "\"$(OUTPUT_LOCAL)/objs/z.c.o\"\n"
                  "$(OUTPUT_LOCAL)/objs/a\\ b.c.o: $(OUTPUT_LOCAL)/objs src/a\\ b.c $(DEPS)\n"
                  "\t$(GCC) -c $(CFLAGS) $(IDIRS) $(DEFS) \"src/a b.c\" -o "
                  "\"$(OUTPUT_LOCAL)/objs/a b.c.o\"\n"
                  "OUT = bin u demo\n",
              output("Makefile"));

    const std::string prefix = "environment/project/0.895866102/";
    std::string expected = "eclipse.preferences.version=1\n";
    // In the order of the file, since the whole text is compared. The OpenOCD entry is the tool's
    // folder with a closing slash, while the make entry is the tool itself, asked from the look-up
    // because it depends on the machine.
    const std::pair<const char*, std::string> values[] = {
        {"VLTN_HBX_SDK_PATH", _sdk},
        {"VLTN_MAKE_EXE", Hub::getHbxMakePath()},
        {"VLTN_OPENOCD_PATH", _sdk + "/openocd/bin/"},
        {"VLTN_TOOLCHAIN_PATH", "/usr/bin"},
    };
    // Three lines for each variable, then two closing lines for the whole list.
    for (const auto& [name, value] : values)
        expected += prefix + name + "/delimiter=;\n" + prefix + name + "/operation=append\n" +
                    prefix + name + "/value=" + value + "\n";
    expected += prefix + "append=true\n" + prefix + "appendContributed=true\n";
    EXPECT_EQ(expected, Hub::readWholeFile(preferences()));
}

// Unchanged files keep their time, so a second configure does not make make rebuild everything.
// The preferences file is kept even when its text differs from what would be generated.
TEST_F(HbxBuiltinProject, SecondConfigureRewritesNothing)
{
    configure(Hub::kHbxBoard, {{"CFG_DEBUG", "ON"}});
    EXPECT_EQ("#define DEBUG_ON \"yes\"\n", output("HbxExtConfig.h"));
    write(preferences(), "edited by the user\n");
    // Times are moved an hour back, because a rewrite right after the first one could otherwise
    // carry the same time and go unnoticed. Subfolders are included, so a file added to or removed
    // from one would show as well.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_source))
        std::filesystem::last_write_time(entry.path(), old);
    configure(Hub::kHbxBoard, {{"CFG_DEBUG", "ON"}});
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_source))
        EXPECT_EQ(old, std::filesystem::last_write_time(entry.path())) << entry.path();
    EXPECT_EQ("edited by the user\n", Hub::readWholeFile(preferences()));

    // A missing template is the file library's error; what came before stays.
    std::filesystem::remove(_sdk +
                            "/config/kx3602-linaro-cm4-fpu-nucleo/eclipse/template/Makefile.in");
    // The option differs from the earlier runs, so there is something new to generate when the
    // template is found missing.
    EXPECT_THROW(configure(Hub::kHbxBoard, {{"CFG_DEBUG", "OFF"}}), Poco::FileNotFoundException);
    EXPECT_EQ("<project>demo \"1.2\"</project>\n", output(".project"));
}

TEST_F(HbxBuiltinProject, PreferencesWithoutOpenOcd)
{
    // Both places are emptied, the SDK's copy and PATH, and SetUp has unset the override, so the
    // look-up has nowhere left to find the tool. Configuring must still succeed.
    std::filesystem::remove(_sdk + "/openocd/bin/openocd");
    Poco::Environment::set("PATH", _root + "/empty");
    // Has to exist before configure, or the warning would be missed.
    WeftTest::LogCapture log;
    configure(Hub::kHbxBoard);
    const std::string text = Hub::readWholeFile(preferences());
    // The entry is still written, with an empty value: the line break directly after "=" rules out
    // any path.
    EXPECT_NE(std::string::npos, text.find("VLTN_OPENOCD_PATH/value=\n")) << text;
    bool warned = false;
    // A result of 0 from find means the line begins with the text. Other lines in the log are
    // allowed.
    for (const auto& line : log.lines())
        warned = warned || (line.priority == Poco::Message::PRIO_WARNING &&
                            line.text.find("OpenOCD tool could not be found") == 0);
    EXPECT_TRUE(warned);
}

TEST_F(HbxBuiltinProject, OlderBoardsListEntriesOnLinesOfTheirOwn)
{
    writeTemplates(Hub::kHbx4048Board);
    // Unquoted, a folder with a blank would be two words of the command.
    try
    {
        // The build folder and one of the sources both hold a blank; the message names the build
        // folder.
        configure(Hub::kHbx4048Board);
        ADD_FAILURE() << "accepted";
    }
    catch (const Poco::InvalidArgumentException& e)
    {
        EXPECT_EQ("Build folder '" + _source + "' holds ' ': not allowed in a firmware build",
                  e.message());
    }
    EXPECT_FALSE(Poco::File(_source + "/Makefile").exists());

    // The same project without blanks, which this board accepts.
    const std::string source = _root + "/fw";
    std::filesystem::create_directories(source);
    Hub::configureHbxProject(Hub::kHbx4048Board, "demo", "1.2", source, {},
                             {"src/ab.c", "/abs/z.c"}, {"/inc"}, {"libm.a"});
    const std::string makefile = Hub::readWholeFile(source + "/Makefile");
    // Each entry follows a backslash, a line break and a tab. The last one ends the line without a
    // backslash, so the list does not run on into the next variable.
    EXPECT_NE(std::string::npos, makefile.find("DEPS = \\\n\t" + source + "/Makefile \\\n\t" +
                                               source + "/HbxExtConfig.h\n"));
    EXPECT_NE(std::string::npos, makefile.find("IDIRS = \\\n\t-I" + source + " \\\n\t-I" + _sdk));
    EXPECT_NE(std::string::npos, makefile.find("CSRCS = \\\n\t/abs/z.c \\\n\tsrc/ab.c\n"));
    EXPECT_NE(std::string::npos, makefile.find("LIBS = \\\n\tlibm.a\n"));

    // Worked out from the board alone: no templates were written for kHbx4090Board, and its path
    // is still known.
    EXPECT_EQ("bin/kx3602-linaro-cm4-fpu-nucleo/hubline.elf.bin",
              Hub::getHbxDefaultImagePath(Hub::kHbxBoard));
    EXPECT_EQ("bin/kx3648-linaro-cm4-fpu-nucleo/hubline.elf.bin",
              Hub::getHbxDefaultImagePath(Hub::kHbx4048Board));
    EXPECT_EQ("bin/linaro-cm4-nucleo/hubline.elf.bin",
              Hub::getHbxDefaultImagePath(Hub::kHbx4090Board));
    EXPECT_EQ(".bin", Hub::getHbxImageExtension());
}

TEST_F(HbxBuiltinProject, ToolLookUps)
{
    // PATH leads only into the test's folder, so the machine's own make and openocd cannot be
    // found by it.
    Poco::Environment::set("PATH", _root + "/path");
    write(_root + "/path/make", "", true);
    write(_root + "/path/openocd", "", true);
    // Each step adds a source that ranks higher while the lower ones stay in place: PATH, then the
    // SDK's tools folder, then the override. The override is returned as given, without a file
    // being made for it here.
    EXPECT_EQ(_root + "/path/make", Hub::getHbxMakePath());
    write(_sdk + "/tools/make", "", true);
    EXPECT_EQ(_sdk + "/tools/make", Hub::getHbxMakePath());
    Poco::Environment::set("VLTN_DEVICE_HBX_MAKE_PATH", "/opt/make");
    EXPECT_EQ("/opt/make", Hub::getHbxMakePath());

    EXPECT_EQ(_sdk + "/openocd/bin/openocd", Hub::getHbxOpenOcdPath());
    // With the SDK's copy gone the look-up falls back to PATH.
    std::filesystem::remove(_sdk + "/openocd/bin/openocd");
    EXPECT_EQ(_root + "/path/openocd", Hub::getHbxOpenOcdPath());
    // Unlike make's, this override has to name an existing file. A wrong one is an error even
    // though PATH still offers an openocd.
    Poco::Environment::set("VLTN_DEVICE_HBX_OPENOCD_PATH", _root + "/missing");
    try
    {
        Hub::getHbxOpenOcdPath();
        ADD_FAILURE() << "found";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ("OpenOCD tool could not be found", e.message());
    }

    // Again from the lowest rank up: /usr/bin when nothing else is there, the folder below
    // VLTN_KESTREL_HOME once it exists, then the override.
    EXPECT_EQ("/usr/bin", Hub::getHbxToolchainPath());
    std::filesystem::create_directories(_root + "/kestrel/toolchain/linaro/bin");
    EXPECT_EQ(_root + "/kestrel/toolchain/linaro/bin", Hub::getHbxToolchainPath());
    Poco::Environment::set("VLTN_DEVICE_HBX_TOOLCHAIN_PATH", "/opt/arm/bin");
    EXPECT_EQ("/opt/arm/bin", Hub::getHbxToolchainPath());

    // Without an SDK path nothing is looked up, not even with the override.
    Hub::unsetEnvironmentVariable("VLTN_CURRENT_SDK_PATH");
    EXPECT_THROW(Hub::getHbxMakePath(), Poco::NotFoundException);
}

TEST_F(HbxBuiltinProject, BuildAndFlashCommands)
{
    std::string executable;
    // The old entry must be gone afterwards: the build command replaces the list, while the flash
    // command below appends to it.
    FirmwareFileList arguments{"stale"};
    std::string directory;
    Poco::Environment::set("VLTN_DEVICE_HBX_MAKE_PATH", "/opt/make");
    Hub::getHbxBuildCommand("demo", _source, executable, arguments, directory);
    EXPECT_EQ("/opt/make", executable);
    // The two folders are passed as variables on make's command line, where they take precedence
    // over assignments in the makefile.
    EXPECT_EQ(FirmwareFileList({"-j" + std::to_string(std::thread::hardware_concurrency()),
                                "VLTN_HBX_SDK_PATH=" + _sdk, "VLTN_TOOLCHAIN_PATH=/usr/bin"}),
              arguments);
    EXPECT_EQ(_source, directory);

    struct Case
    {
        const Hub::HbxBoard* board;
        std::string image;
        std::string write;
    };
    // Poco ends the current folder with a separator, so a relative name can be appended directly.
    const std::string cwd = Poco::Path::current();
    // An .elf is written without an address or type, since it carries its own; .bin and .hex get
    // both. The relative image becomes absolute because OpenOCD is started in the SDK folder. The
    // last row shows the board that does not quote the path.
    const Case cases[] = {
        {&Hub::kHbxBoard, "out/fw.elf", "flash write_image \"" + cwd + "out/fw.elf\""},
        {&Hub::kHbxBoard, "/fw/a b.bin", "flash write_image \"/fw/a b.bin\" 0x08000000 bin"},
        {&Hub::kHbx4090Board, "/fw/x.hex", "flash write_image \"/fw/x.hex\" 0x08000000 bin"},
        {&Hub::kHbx4048Board, "/fw/x.bin", "flash write_image /fw/x.bin 0x08000000 bin"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.image);
        // "first" has to stay in front, so a caller can put arguments of its own before these, and
        // has to clear the list before using it again.
        arguments = {"first"};
        Hub::getHbxFlashCommand(*c.board, c.image, executable, arguments, directory);
        // OpenOCD carries out -f and -c in the order given, so the order is part of the contract:
        // adapter settings before init, halt before erasing, erasing before writing, and shutdown
        // last so that the process ends.
        EXPECT_EQ(FirmwareFileList({"first",
                                    "-c",
                                    "gdb_port pipe",
                                    "-f",
                                    "board/st_nucleo_f4.cfg",
                                    "-c",
                                    "adapter_khz 1800",
                                    "-c",
                                    "reset_config connect_assert_srst",
                                    "-c",
                                    "init",
                                    "-c",
                                    "reset halt",
                                    "-c",
                                    "flash erase_sector 0 0 last",
                                    "-c",
                                    c.write,
                                    "-c",
                                    "reset run",
                                    "-c",
                                    "shutdown"}),
                  arguments);
        EXPECT_EQ(_sdk + "/openocd/bin/openocd", executable);
        EXPECT_EQ(_sdk, directory);
    }

    // What OpenOCD would read as more than a file name.
    const std::pair<const Hub::HbxBoard*, std::string> refused[] = {
        {&Hub::kHbxBoard, "/fw/a\"b.bin"},    {&Hub::kHbxBoard, "/fw/$x.bin"},
        {&Hub::kHbxBoard, "/fw/[x].bin"},     {&Hub::kHbxBoard, "/fw/{x}.bin"},
        {&Hub::kHbxBoard, "/fw/a\\b.bin"},    {&Hub::kHbxBoard, "/fw/a\nb.bin"},
        {&Hub::kHbx4048Board, "/fw/a b.bin"}, {&Hub::kHbx4048Board, "/fw/a;b.bin"},
    };
    // What is refused depends on the quoting. Inside double quotes "$", "[" and a backslash still
    // have a meaning to OpenOCD's command language; without quotes a blank ends the word and ";"
    // the command. "/fw/a b.bin" is therefore accepted for kHbxBoard above and refused for
    // kHbx4048Board here.
    for (const auto& [board, image] : refused)
    {
        arguments.clear();
        try
        {
            Hub::getHbxFlashCommand(*board, image, executable, arguments, directory);
            ADD_FAILURE() << image << " accepted";
        }
        catch (const Poco::InvalidArgumentException& e)
        {
            EXPECT_EQ("Unsupported character in firmware image path", e.message()) << image;
        }
        // The path is refused before anything is appended, so no partial flash command is left.
        EXPECT_TRUE(arguments.empty()) << image;
    }

    // The SDK's copy still exists here, but a set override that names no file is not passed over
    // in its favour.
    Poco::Environment::set("VLTN_DEVICE_HBX_OPENOCD_PATH", _root + "/none");
    EXPECT_THROW(
        Hub::getHbxFlashCommand(Hub::kHbxBoard, "/fw/x.bin", executable, arguments, directory),
        Poco::NotFoundException);
}

// Debian's OpenOCD reads the generated arguments up to "init", with
// "shutdown" in place of the rest: what it parses before it needs a board.
TEST_F(HbxBuiltinProject, OpenOcdAcceptsTheConfigurationArguments)
{
    const std::string tool = "/usr/bin/openocd";
    if (!Poco::File(tool).exists())
        GTEST_SKIP() << "openocd is not installed (scripts/install-deps.sh)";
    // Takes the place of the empty file SetUp put into the SDK, which could not be run.
    Poco::Environment::set("VLTN_DEVICE_HBX_OPENOCD_PATH", tool);
    std::string executable;
    FirmwareFileList arguments;
    std::string directory;
    Hub::getHbxFlashCommand(Hub::kHbxBoard, "/fw/x.bin", executable, arguments, directory);
    const auto init = std::find(arguments.begin(), arguments.end(), "init");
    // Ends the test before anything is launched. With "init" not found, erase would remove nothing
    // and the erase and write commands would go to a real OpenOCD.
    ASSERT_NE(arguments.end(), init);
    // The "-c" in front of "init" is kept, so the "shutdown" added next becomes its value: the
    // list ends in "-c", "shutdown".
    arguments.erase(init, arguments.end());
    arguments.push_back("shutdown");
    Poco::Pipe output;
    Poco::ProcessHandle process =
        Poco::Process::launch(executable, Poco::Process::Args(arguments.begin(), arguments.end()),
                              directory, nullptr, &output, &output);
    Poco::PipeInputStream stream(output);
    std::string text;
    // Read to the end before waiting, so OpenOCD cannot block on a full pipe.
    Poco::StreamCopier::copyToString(stream, text);
    EXPECT_EQ(0, process.wait()) << text;
    // Commands run in order, so this message means that every argument before "shutdown" was
    // accepted.
    EXPECT_NE(std::string::npos, text.find("shutdown command invoked")) << text;
}

} // namespace HbxBuiltinTest
