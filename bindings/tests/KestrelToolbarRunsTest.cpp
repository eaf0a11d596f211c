// Building from a script with the real tool bar: the build thread on the
// device generator's stand-in make, its result, and what the engine log
// gets of the run and of a failure.
#include "KestrelToolbarTestProject.h"

#include "Bench/Testing/GeneratorDouble.h"
#include "Bench/Testing/StandInTool.h"
#include "Hub/BlockDeviceBase.h"

#include "WeftTest/LogCapture.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>

#include <algorithm>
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
        loadLua();
        adoptDevice();
        ASSERT_TRUE(_engine->execute(
            "function device() return project:getFilterManager('Main'):getFilter('D') end"));
    }

    // The device plug-in's generator builds with a stand-in make that ends with exitCode.
    void standInMake(int exitCode)
    {
        Bench::Testing::StandInTool make;
        make.exitCode = exitCode;
        make.standardError = {"make says " + std::to_string(exitCode)};
        auto& device = dynamic_cast<Hub::BlockDeviceBase&>(*_device->getInternalFilter());
        dynamic_cast<Bench::Testing::GeneratorDouble&>(*device.getFirmwareGenerator())
            .setBuildCommand(make.write(_kit.getToolsDir() + "make"), {},
                             toolbar().getBuildConfiguration()->getBuildDirPath());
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
