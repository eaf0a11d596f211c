// What a pod block lets the user change in each state, and what a new block holds.
#include "PodBlockFixture.h"

#include "Tidelink/ProtocolLogger.h"

#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>

#include <cstdlib>
#include <unistd.h>

using namespace PodBlockTest;

namespace
{

// The order matters: it is compared with the block's own enumeration, and the lists of writable
// and saved names are gathered by walking it. Expected lists in the tests must therefore name
// properties in this order.
const std::vector<std::string> kProperties = {
    "connection", "transmission",  "serial",     "pairing",     "Channel",          "Frequency",
    "Led",        "AutoPower Off", "Switch Off", "AutoChannel", "Read Calib",       "Write Calib",
    "LogFile",    "Tmbl FW",       "Ctrl FW",    "Ctrl HW",     "Ctrl SerialNumber"};

// Asks the block about each name in kProperties, so the result has the order of that list and not
// the order in which properties became writable.
std::vector<std::string> writableOnes(const TestPodBlock& block)
{
    std::vector<std::string> names;
    for (const std::string& name : kProperties)
        if (block.getProperty(name).isWritable())
            names.push_back(name);
    return names;
}

class PodBlockStateTest : public PodBlockFixture
{
};

} // namespace

TEST_F(PodBlockStateTest, ANewBlockIsDisconnectedWithItsInitialValues)
{
    const TestPodBlock& block = makeBlock();
    std::vector<std::string> names;
    block.properties().enumerate(names);
    EXPECT_EQ(names, kProperties) << "declaration order";

    // Values are compared as serialized text, so a switch that is on reads "1". LogFile is absent
    // because its first value depends on the environment; ProtocolLogChild checks it.
    const std::pair<const char*, const char*> values[] = {
        {"connection", "0"},  {"transmission", "0"}, {"serial", ""},           {"Channel", "1"},
        {"Frequency", "200"}, {"Led", "1"},          {"AutoPower Off", "1"},   {"Tmbl FW", ""},
        {"Ctrl FW", ""},      {"Ctrl HW", ""},       {"Ctrl SerialNumber", ""}};
    for (const auto& value : values)
        EXPECT_EQ(get(block, value.first), value.second) << value.first;
    EXPECT_EQ(writableOnes(block), (std::vector<std::string>{"connection", "serial", "Channel",
                                                             "Frequency", "LogFile"}));

    // Connection and transmission are not among the saved ones, so a stored flow does not bring
    // back an open controller or a running stream through them.
    std::vector<std::string> saved;
    for (const std::string& name : kProperties)
        if (block.getProperty(name).isSerializable())
            saved.push_back(name);
    EXPECT_EQ(saved, (std::vector<std::string>{"serial", "Channel", "Frequency", "Led",
                                               "AutoPower Off", "LogFile"}));
    EXPECT_FALSE(block.isConnected());
}

TEST_F(PodBlockStateTest, WritabilityFollowsTheStateAndTheSerialList)
{
    // One state to bring a block into, whether its serial list holds a pod, and the names that
    // must then be writable, in kProperties order.
    struct Case
    {
        const char* state;
        bool pods;
        std::vector<std::string> writable;
    };
    const std::vector<std::string> disconnected = {"connection", "serial", "Channel", "Frequency",
                                                   "LogFile"};
    // LogFile can change just while disconnected. A connected block without pods lacks
    // transmission and the pod options, since there is nothing to apply them to. Streaming leaves
    // the two switches that can end it.
    const Case cases[] = {
        {"Disconnected", false, disconnected},
        {"Disconnected", true, disconnected},
        {"Connected",
         false,
         {"connection", "serial", "pairing", "Channel", "Frequency", "AutoChannel"}},
        {"Connected",
         true,
         {"connection", "transmission", "serial", "pairing", "Channel", "Frequency", "Led",
          "AutoPower Off", "Switch Off", "AutoChannel", "Read Calib", "Write Calib"}},
        {"Streaming", true, {"connection", "transmission"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.state) + (c.pods ? " with pods" : " without pods"));
        // Blocks of earlier cases stay in the flow until the fixture ends, so the names are kept
        // apart: "Connected-" without pods, "Connected+" with them.
        TestPodBlock& block = makeBlock(std::string(c.state) + (c.pods ? "+" : "-"));
        if (c.pods)
        {
            // The cases share the fixture's rig, so the pod that the second case adds is still
            // there for the later ones.
            if (!rig.device->pod(0xA00012))
                rig.addPod(0xA00012);
            set(block, "serial", "A00012");
        }
        // Connection comes before transmission because transmission is not writable on a
        // disconnected block. The streaming case passes through both steps.
        if (std::string(c.state) != "Disconnected")
            set(block, "connection", "1");
        if (std::string(c.state) == "Streaming")
            set(block, "transmission", "1");
        EXPECT_EQ(block.isStreaming(), std::string(c.state) == "Streaming");
        EXPECT_EQ(writableOnes(block), c.writable);
        set(block, "connection", "0");
        // The streaming case gets here in one step, without transmission being switched off first,
        // and must end with the same writable set as the others.
        EXPECT_EQ(writableOnes(block), disconnected) << "back to Disconnected";
    }
}

TEST_F(PodBlockStateTest, InformationTextsComeWithTheConnectionAndGoWithIt)
{
    struct Case
    {
        int generation;
        int major;
        int minor;
        unsigned serial;
        const char* firmware;
        const char* hardware;
        const char* controllerSerial;
    };
    // The controller's serial is shown as six upper-case hexadecimal digits, so 0x12 becomes
    // "000012". A first-generation controller has no serial to show and leaves the text empty.
    const Case cases[] = {
        {2, 1, 3, 0x12, "1.3", "2.0 (ST)", "000012"},
        {2, 2, 0, 0xABCDEF, "2.0", "2.0 (ST)", "ABCDEF"},
        {1, 1, 5, 0, "1.5", "1.0 (FTDI)", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.firmware);
        // Declared before the block, so the block is destroyed first, while the rig it is
        // connected to still exists.
        RadioRig own(c.generation, c.major, c.minor, c.serial);
        TestPodBlock block;
        set(block, "connection", "1");
        EXPECT_EQ(get(block, "Ctrl FW"), c.firmware);
        EXPECT_EQ(get(block, "Ctrl HW"), c.hardware);
        EXPECT_EQ(get(block, "Ctrl SerialNumber"), c.controllerSerial);
        EXPECT_FALSE(writable(block, "Ctrl FW"));
        set(block, "connection", "0");
        for (const char* info : {"Ctrl FW", "Ctrl HW", "Ctrl SerialNumber", "Tmbl FW"})
            EXPECT_EQ(get(block, info), "") << info;
    }
}

// Run again by ProtocolLogVariable in child processes, each of which sets the
// variable before it makes a block; here it follows the variable as it is.
TEST(ProtocolLogChild, ANewBlockTakesTheLogFileTheVariableSays)
{
    // Set when ProtocolLogVariable launched this process. In an ordinary run it is absent and the
    // environment is left alone.
    if (const char* value = std::getenv("POD_TEST_LOG_VARIABLE"))
    {
        // An environment entry can carry a text but not the absence of a variable, so this marker
        // asks for the removal.
        if (std::string(value) == "<unset>")
            ::unsetenv(Tidelink::kProtocolLogVariable);
        else
            ::setenv(Tidelink::kProtocolLogVariable, value, 1);
    }
    // Null in an ordinary run; the block is then compared with what initialProtocolLogFile() gives
    // for the present environment.
    const char* expected = std::getenv("POD_TEST_EXPECTED");
    const TestPodBlock block;
    EXPECT_EQ(block.getProperty("LogFile").serialize(),
              expected ? expected : Weft::Blocks::PodBlocks::initialProtocolLogFile());
}

TEST(ProtocolLogVariable, OnlyOneSwitchesTheLogOnForNewBlocks)
{
    // Each pair is the variable's text and the LogFile expected from it. The match is on "1"
    // itself: "yes" leaves the log off just as "0" does.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "tidelink.log"}, {"0", ""}, {"yes", ""}, {"<unset>", ""}};
    char self[4096] = {};
    // readlink does not terminate its result. The zeroed buffer and the byte held back by the size
    // argument do.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        Poco::Pipe output;
        // The child is this same test program, limited by the filter to the one child test. Its
        // output and error streams share a pipe, so a failure's text can be shown here.
        Poco::ProcessHandle child = Poco::Process::launch(
            self, {"--gtest_filter=ProtocolLogChild.*"}, nullptr, &output, &output,
            {{"POD_TEST_LOG_VARIABLE", c.first}, {"POD_TEST_EXPECTED", c.second}});
        Poco::PipeInputStream stream(output);
        std::string text;
        // Reads to the end of the output before waiting. A child that filled the pipe while the
        // parent already waited would block, and neither would finish.
        Poco::StreamCopier::copyToString(stream, text);
        EXPECT_EQ(child.wait(), 0) << text;
        // The exit code alone is not enough: a filter that matches no test also ends with 0. The
        // text proves that the child test really ran.
        EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
    }
}
