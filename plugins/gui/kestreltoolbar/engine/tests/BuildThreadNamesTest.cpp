// Folder and file names of a project that make or the shell would read as
// syntax, through a KX51xx build with GNU make and a device generator's
// build: each refused before anything is written.
#include "BuildThreadFixture.h"

#include "Bench/BuildConfiguration.h"
#include "BuildRun.h"

#include <filesystem>

namespace Bench
{
namespace Testing
{

namespace
{

// Make text for GNU make itself: each object a copy of its source, the
// program their concatenation, the image a copy of the program.
const char* const RealMakefileTemplate =
    "OBJS=@OBJ_LIST@\nINC=@INCLUDE_DIRS@\nall: bin/@OUTPUTNAME@.bin\n"
    "@TARGETS_FILES@@FILES_DEPENDENCY@bin/@OUTPUTNAME@.elf:\n\tcat $(OBJS) > \"$@\"\n"
    "bin/@OUTPUTNAME@.bin: bin/@OUTPUTNAME@.elf\n\tcp \"$<\" \"$@\"\n";
const char* const RealRuleTemplate =
    "bin/@OBJECTFILENAME@: @SOURCEFILE@\n\tmkdir -p bin && cp \"$<\" \"$@\"\n";

} // namespace

// Folder and file names that make or the shell would run as commands: each
// refused before anything is written, so GNU make never reads them.
TEST_F(BuildThreadTest, HostileFolderAndFileNamesNeverReachMake)
{
    writeKx51xxKitForRealMake(RealMakefileTemplate, RealRuleTemplate);
    Hub::BlockDesignerBase& max = *designer(_kx.main()->getFilter("Max"));
    designer(_kx.main()->getFilter("Min"))->getSourceDirProperty().set("");
    const auto configure = [&max](const std::string& property, const std::string& folder)
    {
        max.getSourceDirProperty().set(property == "SourceDir" ? folder : "");
        max.getIncludeDirProperty().set(property == "IncludeDir" ? folder : "");
    };
    const std::string marker = _build + "/marker";
    struct Case
    {
        const char* property;       // where the name is given
        std::string folder;         // the folder's name
        std::string file;           // the C file in it
        std::string refused;        // "" when it builds
        bool blankOfFolder = false; // refused for the blank of the folder's path
    };
    const auto folderOf = [](const char* property, const char* c)
    {
        return std::string("Invalid argument: Folder '") + property + "' of 'Max' holds '" + c +
               "': not allowed in a firmware build";
    };
    const auto fileOf = [](const std::string& file, const char* c)
    {
        return "Invalid argument: File '" + file + "' in folder 'SourceDir' of 'Max' holds '" + c +
               "': not allowed in a firmware build";
    };
    const std::string blank = "x$(shell touch marker)";
    const std::string tab = "x$(shell\ttouch\tmarker)";
    const std::string lines = "x\nall:\n\ttouch\tmarker\n";
    const Case cases[] = {
        {"SourceDir", "a-b", "ok.c", ""},
        // The kit's rule hands the source to the compiler as "$<", without
        // make's escapes; the folder lies outside the build folder.
        {"SourceDir", "dir a", "ok.c", "", true},
        {"SourceDir", "src", "my file.c",
         fileOf("my file.c", " ") + "; rename the file without blanks"},
        {"SourceDir", blank, "ok.c", folderOf("SourceDir", "$")},
        {"SourceDir", tab, "ok.c", folderOf("SourceDir", "$")},
        {"SourceDir", "a;touch marker", "ok.c", folderOf("SourceDir", ";")},
        {"SourceDir", "a`touch marker`", "ok.c", folderOf("SourceDir", "`")},
        {"SourceDir", "a#b", "ok.c", folderOf("SourceDir", "#")},
        {"SourceDir", lines, "ok.c", folderOf("SourceDir", "\\n")},
        {"SourceDir", "a\"b", "ok.c", folderOf("SourceDir", "\"")},
        {"SourceDir", "a'b", "ok.c", folderOf("SourceDir", "'")},
        {"SourceDir", "src", blank + ".c", fileOf(blank + ".c", "$")},
        {"SourceDir", "src", tab + ".c", fileOf(tab + ".c", "$")},
        {"SourceDir", "src", "x\ty.c", fileOf("x\ty.c", "\\t")},
        {"SourceDir", "src", "a;b`c`.c", fileOf("a;b`c`.c", ";")},
        {"SourceDir", "src", "a#b.c", fileOf("a#b.c", "#")},
        {"SourceDir", "src", "a\nb.c", fileOf("a\nb.c", "\\n")},
        {"SourceDir", "src", "a\"b'.c", fileOf("a\"b'.c", "\"")},
        {"IncludeDir", tab, "ok.c", folderOf("IncludeDir", "$")},
        {"IncludeDir", "a;touch marker", "ok.c", folderOf("IncludeDir", ";")},
        {"IncludeDir", "a`touch marker`", "ok.c", folderOf("IncludeDir", "`")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.property + (": " + c.folder + " / " + c.file));
        std::filesystem::remove_all(_build);
        TemporaryFolder folders;
        folders.write(c.folder + "/" + c.file, "int one;\n");
        configure(c.property, folders.path() + c.folder);
        const std::string refused =
            c.blankOfFolder
                ? "Invalid argument: Folder 'SourceDir' of 'Max' ('" + folders.path() + c.folder +
                      "') holds ' ': not allowed in a firmware build; move the "
                      "sources to a folder without blanks"
                : c.refused;
        const auto environment = makeEnvironment();
        BuildConfiguration configuration(environment.get());
        configuration.initialize(_device);
        BuildThread thread(&configuration);
        const BuildRun run = runBuild(thread);
        if (refused.empty())
        {
            ASSERT_TRUE(run.succeeded) << run.reason;
            EXPECT_EQ("int one;\n", readFile(_build + "/bin/ok.obj"));
            EXPECT_NE(std::string::npos, readFile(_build + "/bin/demo.elf").find("int one;\n"));
            continue;
        }
        EXPECT_EQ(refused, run.reason);
        EXPECT_FALSE(std::filesystem::exists(marker));
        for (const char* file : {"Kx51xxFwConfig.h", "Makefile", "Max_wrap.c"})
            EXPECT_FALSE(std::filesystem::exists(_build + "/" + file)) << file;
    }
}

// A device generator's build: the same names stop it before the generator
// writes its project or its tool runs.
TEST_F(BuildThreadTest, HostileNamesStopADeviceGeneratorBuildFirst)
{
    StandInTool tool;
    const std::string program = tool.write(_work.path() + "tools/build-tool");
    deviceGenerator().setBuildCommand(program, {}, _work.path());
    const auto environment = generatorEnvironment();
    Hub::BlockDesignerBase& max = *designer(_kx.main()->getFilter("Max"));
    const std::string tab = "x$(shell\ttouch\tmarker)";
    const std::pair<std::string, std::string> cases[] = {
        {tab, "Folder 'SourceDir' of 'Max' holds '$'"},
        {"src", "File '" + tab + ".c' in folder 'SourceDir' of 'Max' holds '$'"},
    };
    for (const auto& [folder, refused] : cases)
    {
        SCOPED_TRACE(folder);
        TemporaryFolder folders;
        folders.write(folder + "/" + (folder == tab ? "ok.c" : tab + ".c"), "");
        max.getSourceDirProperty().set(folders.path() + folder);
        BuildConfiguration configuration(environment.get());
        configuration.initialize(_device);
        BuildThread thread(&configuration);
        const BuildRun run = runBuild(thread);
        EXPECT_EQ("Invalid argument: " + refused + ": not allowed in a firmware build", run.reason);
        EXPECT_TRUE(deviceGenerator().configured.empty());
        EXPECT_TRUE(readStandInCalls(program).empty());
        EXPECT_FALSE(std::filesystem::exists(_build + "/Max_wrap.c"));
    }
}

} // namespace Testing
} // namespace Bench
