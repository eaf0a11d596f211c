// Where the SDK is found, from the environment variables.
#include "Hub/SdkLocations.h"

#include "ScopedVariables.h"
#include "Util/System/DynamicLibrary.h"
#include "WeftTest/LogCapture.h"

#include <gtest/gtest.h>

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/TemporaryFile.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace
{

const char* const sVariables[] = {"VLTN_CURRENT_SDK_PATH", "VLTN_DEVICE_kx5170_SDK_DIR",
                                  "VLTN_DEVICE_SDK_ROOT_DIR", "VLTN_KESTREL_HOME"};

// Sets the SDK variables of one case and puts the previous values back.
class SdkEnvironment : public TestSupport::ScopedVariables
{
public:
    explicit SdkEnvironment(const std::map<std::string, std::string>& values)
        : ScopedVariables(std::vector<std::string>(std::begin(sVariables), std::end(sVariables)),
                          values)
    {
    }
};

TEST(SdkLocationsTest, CurrentSdkPathFromTheVariables)
{
    const std::string appFolder = Util::System::getApplicationDirectory();
    const struct
    {
        const char* name;
        std::map<std::string, std::string> variables;
        std::string expected;
    } cases[] = {
        {"nothing set", {}, appFolder + "/../kestrel/devices/kx5170/3.1.0-dev1"},
        {"chip folder", {{"VLTN_DEVICE_kx5170_SDK_DIR", "C:\\kit\\x"}}, "C:/kit/x"},
        {"root",
         {{"VLTN_DEVICE_SDK_ROOT_DIR", "/opt/sdks"}},
         "/opt/sdks/devices/kx5170/3.1.0-dev1"},
        {"home", {{"VLTN_KESTREL_HOME", "D:\\kestrel\\"}}, "D:/kestrel/devices/kx5170/3.1.0-dev1"},
        {"root before home",
         {{"VLTN_DEVICE_SDK_ROOT_DIR", "/r/"}, {"VLTN_KESTREL_HOME", "/h"}},
         "/r/devices/kx5170/3.1.0-dev1"},
        {"chip folder before root",
         {{"VLTN_DEVICE_kx5170_SDK_DIR", "/c"}, {"VLTN_DEVICE_SDK_ROOT_DIR", "/r"}},
         "/c"},
        {"already set",
         {{"VLTN_CURRENT_SDK_PATH", "a\\b"}, {"VLTN_DEVICE_SDK_ROOT_DIR", "/r"}},
         "a/b"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SdkEnvironment environment(c.variables);
        Hub::initCurrentSdkPath("kx5170", "3.1.0-dev1");
        EXPECT_EQ(c.expected, Hub::getCurrentSdkPath());
    }
}

// The path chosen is logged once, when it is set.
TEST(SdkLocationsTest, TheChosenPathIsLoggedOnce)
{
    SdkEnvironment environment(std::map<std::string, std::string>{{"VLTN_KESTREL_HOME", "/h"}});
    WeftTest::LogCapture log;
    Hub::initCurrentSdkPath("kx5170", "3.1.0-dev1");
    Hub::initCurrentSdkPath("kx5170", "3.1.0-dev1");
    const auto lines = log.lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(Poco::Message::PRIO_INFORMATION, lines[0].priority);
    EXPECT_EQ("kx5170 SDK path: /h/devices/kx5170/3.1.0-dev1", lines[0].text);
}

TEST(SdkLocationsTest, RootDirectory)
{
    {
        SdkEnvironment environment({});
        EXPECT_EQ(Util::System::getApplicationDirectory() + "/../kestrel/",
                  Hub::getSdkRootDirectory());
    }
    SdkEnvironment environment(std::map<std::string, std::string>{{"VLTN_KESTREL_HOME", "C:\\k"}});
    EXPECT_EQ("C:\\k", Hub::getSdkRootDirectory());
    EXPECT_EQ("C:/k/", Hub::toForwardSlashPath("C:\\k\\"));
}

TEST(SdkLocationsTest, UnsetCurrentSdkPathIsNotFound)
{
    SdkEnvironment environment({});
    EXPECT_THROW(Hub::getCurrentSdkPath(), Poco::NotFoundException);
}

void touch(const std::string& path)
{
    Poco::FileOutputStream out(path);
    out << "x";
}

TEST(SdkLocationsTest, FirmwareImageAndFlashingTool)
{
    Poco::TemporaryFile folder;
    folder.createDirectories();
    const std::string dir = folder.path();
    EXPECT_EQ("", Hub::findFirmwareImage(dir, ".flash.m0.bin"));
    touch(dir + "/b.flash.m0.bin");
    touch(dir + "/A.FLASH.M0.BIN");
    touch(dir + "/0.sram.m0.bin");
    Poco::File(dir + "/0.flash.m0.bin").createDirectory(); // a folder is no image
    EXPECT_EQ("A.FLASH.M0.BIN", Hub::findFirmwareImage(dir, ".flash.m0.bin"));
    EXPECT_EQ("0.sram.m0.bin", Hub::findFirmwareImage(dir, ".SRAM.m0.bin"));
    EXPECT_EQ("", Hub::findFirmwareImage(dir, ".sram.kpx4.bin"));
    EXPECT_EQ("", Hub::findFirmwareImage(dir + "/missing", ".flash.m0.bin"));

    std::string tool;
    EXPECT_FALSE(Hub::findOpenOcdTool(dir, tool));
    EXPECT_EQ(dir + "/openocd/bin/openocd", tool);
    Poco::File(dir + "/openocd/bin").createDirectories();
    touch(tool);
    EXPECT_TRUE(Hub::findOpenOcdTool(dir + "/", tool));
    EXPECT_EQ(dir + "/openocd/bin/openocd", tool);
}

} // namespace
