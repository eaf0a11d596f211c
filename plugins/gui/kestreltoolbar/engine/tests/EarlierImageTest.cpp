// What a build does with the image an earlier build left, beyond the tool
// bar's and makepilot's tables of builds into one folder: the image a build
// that never ended set aside is the one a failed build puts back, and a
// build its checks refuse touches nothing.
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

void writeText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// One after the other: a failed build after one that never ended puts back
// the image that one set aside; a build that succeeds makes the current
// image; one its checks refuse touches nothing, not even the mark.
TEST_F(BuildThreadTest, TheEarlierImageAfterABuildThatNeverEndedAndARefusedOne)
{
    const auto environment = generatorEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    const std::string image = configuration.getBuildFirmwarePath();
    const std::string mark = configuration.getUnfinishedBuildMarkPath();
    const std::string aside = _build + "/bin/.demo.bin.earlier";
    // What a build ended with its process leaves: the mark, the earlier
    // image aside and part of a new one.
    writeText(mark, "");
    writeText(aside, "earlier");
    writeText(image, "part");

    StandInTool failing;
    failing.exitCode = 2;
    setGeneratorTool(failing, "failing");
    BuildThread failed(&configuration);
    EXPECT_FALSE(runBuild(failed).succeeded);
    EXPECT_EQ("earlier", readFile(image));
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_EQ("", configuration.getCurrentBuildFirmwarePath());

    StandInTool tool;
    tool.files = {generatorImage()};
    setGeneratorTool(tool);
    BuildThread built(&configuration);
    EXPECT_TRUE(runBuild(built).succeeded);
    EXPECT_EQ(image, configuration.getCurrentBuildFirmwarePath());
    EXPECT_EQ(100u, std::filesystem::file_size(image));
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_FALSE(std::filesystem::exists(mark));

    configuration.setFirmwareOption("rate", "99");
    BuildThread refused(&configuration);
    EXPECT_EQ("Invalid argument: Invalid value '99' for option 'rate'", runBuild(refused).reason);
    EXPECT_EQ(image, configuration.getCurrentBuildFirmwarePath());
    EXPECT_EQ(100u, std::filesystem::file_size(image));
    EXPECT_FALSE(std::filesystem::exists(mark));
    EXPECT_EQ(1u, readStandInCalls(_work.path() + "tool").size());
}

} // namespace Testing
} // namespace Bench
