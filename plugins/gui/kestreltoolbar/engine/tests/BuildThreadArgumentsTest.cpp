// Every value of a project that reaches a KX51xx compiler line stays one
// argument and never an option: GNU make and gcc build a kit whose rule is
// the kit's own form ("$(CC) $(C_FLAGS) -c $< -o $@", which drops make's
// escapes) from a project whose values try to run a program of theirs.
#include "BuildThreadFixture.h"

#include "Bench/BuildConfiguration.h"
#include "BuildRun.h"
#include "HubTest/HostileBuildValues.h"
#include "Util/CIdentifier.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace Bench
{
namespace Testing
{

namespace
{

// gcc only lists the headers (-MM -MG: the kit's own are not there), so it
// runs its preprocessor, and whatever an option names, on every source; the
// image is a copy of the listings.
const char* const GccMakefileTemplate = "CC = gcc\n"
                                        "C_FLAGS = -MM -MG @INCLUDE_DIRS@ @C_DEFINES@\n"
                                        "OBJS =@OBJ_LIST@\n"
                                        "all: bin/@OUTPUTNAME@.bin\n"
                                        "@TARGETS_FILES@@FILES_DEPENDENCY@bin/@OUTPUTNAME@.elf:\n"
                                        "\tcat $(OBJS) > $@\n"
                                        "bin/@OUTPUTNAME@.bin: bin/@OUTPUTNAME@.elf\n"
                                        "\tcp $< $@\n";
const char* const GccRuleTemplate =
    "bin/@OBJECTFILENAME@: @SOURCEFILE@\n\tmkdir -p bin && $(CC) $(C_FLAGS) -c $< -o $@\n";

// The compile rules ("bin/<object>: <source>") of a Makefile that hold a
// blank besides the one after the colon.
std::vector<std::string> rulesWithBlanks(const std::string& makefile)
{
    std::vector<std::string> found;
    std::istringstream lines(makefile);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("bin/", 0) == 0 && line.find(".obj: ") != std::string::npos &&
            std::count(line.begin(), line.end(), ' ') != 1)
            found.push_back(line);
    return found;
}

} // namespace

TEST_F(BuildThreadTest, EveryProjectValueStaysOneArgumentOfTheCompiler)
{
    writeKx51xxKitForRealMake(GccMakefileTemplate, GccRuleTemplate);
    TemporaryFolder hostile;
    const HubTest::HostileBuildValues values(hostile.path() + "p");

    // Each folder named by the value, below root.
    TemporaryFolder root;

    Hub::BlockDesignerBase& max = *designer(_kx.main()->getFilter("Max"));
    const std::string tail = ": not allowed in a firmware build";
    const std::string suffixRule = "Syntax error: Firmware suffix can only contain alpha-numeric "
                                   "characters (letters, numbers), dashes (-) and underscores (_).";
    const std::string nameRule = "Syntax error: Firmware name can only contain alpha-numeric "
                                 "characters (letters, numbers), dashes (-) and underscores (_).";
    enum class Field
    {
        Suffix,
        Name,
        SourceDir,
        IncludeDir,
        LibraryFolder,
        ProjectFolder,
        BlockName
    };
    const std::pair<Field, const char*> fields[] = {
        {Field::Suffix, "suffix"},           {Field::Name, "firmware name"},
        {Field::SourceDir, "SourceDir"},     {Field::IncludeDir, "IncludeDir"},
        {Field::LibraryFolder, "libraries"}, {Field::ProjectFolder, "project folder"},
        {Field::BlockName, "block name"},
    };
    for (const auto& [field, fieldName] : fields)
    {
        for (const HubTest::HostileBuildValues::Shape& shape : values.shapes())
        {
            SCOPED_TRACE(std::string(fieldName) + ", " + shape.name + ": " + shape.value);
            // A folder of each field's own.
            const std::string relative =
                "f" + std::to_string(static_cast<int>(field)) + "/" + shape.value;
            const std::string folder = root.path() + relative;
            std::string refused;
            max.getSourceDirProperty().set("");
            max.getIncludeDirProperty().set("");
            _kx.project().setPath(QString::fromStdString(_work.path()));
            switch (field)
            {
            case Field::Suffix:
                refused = suffixRule;
                break;
            case Field::Name:
                refused = nameRule;
                break;
            case Field::SourceDir:
                root.write(relative + "/ok.c", "int ok;\n");
                max.getSourceDirProperty().set(folder);
                // The kit's rule would split the source at the blank, which
                // lies outside the build folder.
                if (shape.blank)
                    refused = "Invalid argument: Folder 'SourceDir' of 'Max' ('" + folder +
                              "') holds ' '" + tail +
                              "; move the sources to a folder without blanks";
                break;
            case Field::IncludeDir:
                std::filesystem::create_directories(folder);
                max.getIncludeDirProperty().set(folder);
                break;
            case Field::LibraryFolder:
                root.write(relative + "/lib.a", "LIBRARY OF MAX\n");
                max.getSourceDirProperty().set(folder);
                break;
            case Field::ProjectFolder:
                std::filesystem::create_directories(folder);
                // The generated C is written there, and named from there.
                _kx.project().setPath(QString::fromStdString(folder));
                break;
            case Field::BlockName:
                _kx.main()->getFilter("Max")->setElementName(QString::fromStdString(shape.value));
                break;
            }
            const std::string blockName = max.getName();
            if (field == Field::BlockName)
                ASSERT_EQ(shape.value, blockName);
            const auto environment = makeEnvironment();
            BuildConfiguration configuration(environment.get());
            configuration.initialize(_device);
            if (field == Field::Suffix)
                configuration.setFirmwareSuffix(shape.value);
            if (field == Field::Name)
                configuration.setFirmwareName(shape.value);
            const std::string build = configuration.getBuildDirPath();
            std::filesystem::remove_all(build);
            values.clearMarker();
            BuildThread thread(&configuration);
            const BuildRun run = runBuild(thread);
            if (field == Field::BlockName)
                _kx.main()->getFilter(QString::fromStdString(shape.value))->setElementName("Max");

            EXPECT_FALSE(values.anyTook(build));
            if (!refused.empty())
            {
                EXPECT_EQ(refused, run.reason);
                EXPECT_FALSE(std::filesystem::exists(build + "/Makefile"));
                continue;
            }
            ASSERT_TRUE(run.succeeded) << run.reason << "\n" << readFile(build + "/build-err.log");
            EXPECT_EQ(std::vector<std::string>(), rulesWithBlanks(readFile(build + "/Makefile")));
            const std::string image = readFile(build + "/bin/demo.elf");
            EXPECT_NE(std::string::npos, image.find(Util::toCIdentifier(blockName) + "_wrap.c"))
                << image;
            if (field == Field::SourceDir)
                EXPECT_NE(std::string::npos, image.find("ok.o: ")) << image;
            if (field == Field::LibraryFolder)
                EXPECT_NE(std::string::npos, image.find("LIBRARY OF MAX\n")) << image;
        }
    }
}

} // namespace Testing
} // namespace Bench
