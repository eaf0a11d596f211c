// Building and flashing from a script with the real tool bar: the build
// thread on the device generator's stand-in make, the flash thread on the
// test device's connection, their results, and what the engine log gets of
// a run and of a failure.
#include "KestrelToolbarTestProject.h"

#include "Bench/Testing/GeneratorDouble.h"
#include "Bench/Testing/StandInTool.h"
#include "Hub/BlockDeviceBase.h"

#include "WeftTest/LogCapture.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace BindingTesting
{
namespace
{

class KestrelToolbarRunsTest : public KestrelToolbarTest
{
protected:
    void SetUp() override
    {
        _kit.writeImage("default.bin");
        loadLua();
        adoptDevice();
        ASSERT_TRUE(_engine->execute(
            "function device() return project:getFilterManager('Main'):getFilter('D') end"));
    }

    // The device plug-in's generator builds with a stand-in make that writes
    // the image and ends with exitCode.
    void standInMake(int exitCode)
    {
        Bench::Testing::StandInTool make;
        make.files = {{toolbar().getBuildConfiguration()->getBuildFirmwarePath(), 100}};
        make.exitCode = exitCode;
        make.standardError = {"make says " + std::to_string(exitCode)};
        dynamic_cast<Bench::Testing::GeneratorDouble&>(*device().getFirmwareGenerator())
            .setBuildCommand(make.write(_kit.getToolsDir() + "make"), {},
                             toolbar().getBuildConfiguration()->getBuildDirPath());
    }

    Hub::BlockDeviceBase& device() const
    {
        return dynamic_cast<Hub::BlockDeviceBase&>(*_device->getInternalFilter());
    }

    bool logged(const std::string& text)
    {
        const std::vector<std::string> texts = _log.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    WeftTest::LogCapture _log;
};

// Calls back on each line of the engine log, from the thread that logs it.
class CallingChannel : public Poco::Channel
{
public:
    explicit CallingChannel(std::function<void(const std::string&)> onLine)
        : _onLine(std::move(onLine))
    {
    }
    void log(const Poco::Message& message) override { _onLine(message.getText()); }

private:
    std::function<void(const std::string&)> _onLine;
};

TEST_F(KestrelToolbarRunsTest, BuildRunsTheBuildThread)
{
    standInMake(0);
    EXPECT_EQ(run("build:initialize(device()); return build:build()"), "true");
    EXPECT_TRUE(logged("Building firmware..."));
    EXPECT_TRUE(logged("make says 0"));
    EXPECT_TRUE(logged("Execution of 'make' successful"));
}

TEST_F(KestrelToolbarRunsTest, FailedBuildIsFalseWithTheReasonInTheLog)
{
    standInMake(2);
    EXPECT_EQ(run("build:initialize(device()); return build:build()"), "false");
    EXPECT_TRUE(logged("make says 2"));
    EXPECT_TRUE(logged("Build failed: Runtime exception: An error occurred when executing 'make' "
                       "process (exit code: 2)"));
}

// Flashing points the device at the image and connects it; the device's
// check decides. flash() takes the image of the build before it.
TEST_F(KestrelToolbarRunsTest, FlashingConnectsTheDeviceToTheImage)
{
    standInMake(0);
    ASSERT_EQ(run("build:initialize(device()); return build:build()"), "true");
    const std::string built = toolbar().getBuildConfiguration()->getBuildFirmwarePath();
    const std::string standard = _kit.getSdkDir() + "bin/default.bin";
    const struct
    {
        const char* call;
        const char* behaviour;
        const char* result;
        std::string image;
        const char* logged;
    } cases[] = {
        {"flashDefaultImage", "ok", "true", standard, nullptr},
        {"flash", "ok", "true", built, nullptr},
        {"flashDefaultImage", "fail:bad image", "false", standard, "Flash failed: bad image"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call + std::string(" ") + c.behaviour);
        Bench::Testing::KxTestProject::setConnectBehaviour(c.behaviour);
        EXPECT_EQ(run(std::string("return build:") + c.call + "()"), c.result);
        EXPECT_EQ(device().getConnectedProperty().get(), std::string(c.result) == "true");
        // Stored under the SDK's variable, read expanded.
        EXPECT_EQ(
            QDir::cleanPath(QString::fromStdString(device().getFirmwareImagePathProperty().get())),
            QDir::cleanPath(QString::fromStdString(c.image)));
        if (c.logged)
            EXPECT_TRUE(logged(c.logged));
    }
}

TEST_F(KestrelToolbarRunsTest, NoImageOrNoDeviceBlockIsNoFlash)
{
    EXPECT_EQ(run("return build:flash()"), "false");
    EXPECT_TRUE(logged("Flash failed: Illegal state: The build configuration has no device block"));
    std::remove((_kit.getSdkDir() + "bin/default.bin").c_str());
    // The environment found the image when the tool bar made it.
    _device->getProperty("DeviceSdkName").set(" ");
    EXPECT_EQ(run("build:initialize(device()); return build:flashDefaultImage()"), "false");
    EXPECT_TRUE(logged("Flash failed: Not found: There is no firmware image to flash"));
    EXPECT_FALSE(device().getConnectedProperty().get());
}

// A failed build leaves no image of its own: flash() flashes none, not even
// the one an earlier build made, and the device is left alone.
TEST_F(KestrelToolbarRunsTest, AFailedBuildLeavesNothingToFlash)
{
    standInMake(0);
    ASSERT_EQ(run("build:initialize(device()); return build:build()"), "true");
    standInMake(2);
    ASSERT_EQ(run("return build:build()"), "false");
    const std::string before = device().getFirmwareImagePathProperty().getRaw();
    EXPECT_EQ(run("return build:flash()"), "false");
    EXPECT_TRUE(logged("Flash failed: Not found: There is no firmware image to flash"));
    EXPECT_EQ(device().getFirmwareImagePathProperty().getRaw(), before);
    EXPECT_FALSE(device().getConnectedProperty().get());
}

// A script of the waiting loop cannot start another run on what the running
// thread reads.
TEST_F(KestrelToolbarRunsTest, NoSecondRunWhileOneWaits)
{
    standInMake(0);
    ASSERT_EQ(run("build:initialize(device())"), "");
    std::string nested;
    std::vector<std::string> lines;
    Poco::AutoPtr<CallingChannel> channel(new CallingChannel(
        [&](const std::string& line)
        {
            lines.push_back(line);
            // The thread's progress arrives in the loop, on the script's thread.
            if (line == "Building firmware...")
                nested = runSnippet(*_engine, "return build:build()");
        }));
    Poco::Logger& logger = Poco::Logger::get("KestrelToolbarRunsTest");
    logger.setChannel(channel);
    Weft::Core::Weft::setLogger(&logger);
    const std::string outer = runSnippet(*_engine, "return build:build()");
    Weft::Core::Weft::setLogger(nullptr);
    logger.setChannel(nullptr);
    EXPECT_EQ(outer, "true");
    EXPECT_EQ(nested, "false");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Build failed: Illegal state: Cannot build: a build or flash is running"),
              lines.end());
}

} // namespace
} // namespace BindingTesting
