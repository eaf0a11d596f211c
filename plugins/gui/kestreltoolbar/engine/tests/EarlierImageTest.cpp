// What a build does with the image an earlier build left, beyond the tool
// bar's and makepilot's tables of builds into one folder: a build its checks
// refuse touches nothing, and the image a build that never ended set aside
// is the one a failed build puts back.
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

TEST_F(BuildThreadTest, ABuildItsChecksRefuseLeavesTheEarlierImageAsItWas)
{
    StandInTool tool;
    tool.files = {generatorImage()};
    deviceGenerator().setBuildCommand(tool.write(_work.path() + "tool"), {}, _work.path());
    const auto environment = generatorEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    BuildThread first(&configuration);
    ASSERT_TRUE(runBuild(first).succeeded);
    const std::string image = configuration.getBuildFirmwarePath();
    ASSERT_EQ(image, configuration.getCurrentBuildFirmwarePath());

    configuration.setFirmwareOption("rate", "99");
    BuildThread refused(&configuration);
    EXPECT_EQ("Invalid argument: Invalid value '99' for option 'rate'", runBuild(refused).reason);
    EXPECT_EQ(image, configuration.getCurrentBuildFirmwarePath());
    EXPECT_EQ(100u, std::filesystem::file_size(image));
    EXPECT_FALSE(std::filesystem::exists(configuration.getUnfinishedBuildMarkPath()));
    EXPECT_EQ(1u, readStandInCalls(_work.path() + "tool").size());
}

TEST_F(BuildThreadTest, TheImageABuildThatNeverEndedSetAsideIsTheOnePutBack)
{
    const auto environment = generatorEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.initialize(_device);
    const std::string image = configuration.getBuildFirmwarePath();
    const std::string aside = _build + "/bin/.demo.bin.earlier";
    // What a build ended with its process leaves: the mark, the earlier
    // image aside and part of a new one.
    writeText(configuration.getUnfinishedBuildMarkPath(), "");
    writeText(aside, "earlier");
    writeText(image, "part");

    StandInTool failing;
    failing.exitCode = 2;
    deviceGenerator().setBuildCommand(failing.write(_work.path() + "failing"), {}, _work.path());
    BuildThread failed(&configuration);
    EXPECT_FALSE(runBuild(failed).succeeded);
    EXPECT_EQ("earlier", readFile(image));
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_EQ("", configuration.getCurrentBuildFirmwarePath());

    StandInTool tool;
    tool.files = {generatorImage()};
    deviceGenerator().setBuildCommand(tool.write(_work.path() + "tool"), {}, _work.path());
    BuildThread built(&configuration);
    EXPECT_TRUE(runBuild(built).succeeded);
    EXPECT_EQ(image, configuration.getCurrentBuildFirmwarePath());
    EXPECT_EQ(100u, std::filesystem::file_size(image));
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_FALSE(std::filesystem::exists(configuration.getUnfinishedBuildMarkPath()));
}

} // namespace Testing
} // namespace Bench
