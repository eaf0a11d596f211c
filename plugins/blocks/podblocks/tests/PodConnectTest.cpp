// Opening and closing the radio controller, and the protocol log.
#include "PodBlockFixture.h"

#include "RadioFake/ProtocolLoggers.h"
#include "TestSupport.h"

#include <Poco/Logger.h>

#include <fstream>
#include <sstream>

using namespace PodBlockTest;

namespace
{

class PodConnectTest : public PodBlockFixture
{
};

// Reads the whole file. One that does not exist gives an empty string, so a missing log fails the
// searches below without an exception.
std::string contents(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

using RadioFake::protocolLoggers;

TEST_F(PodConnectTest, ConnectingTwiceOpensOneController)
{
    TestPodBlock& block = makeBlock();
    set(block, "connection", "1");
    // Kept to compare by address: if the second connect opened the controller again, the factory
    // would hand out another channel.
    const RadioFake::FakeChannel* channel = rig.factory->channel();
    // Takes away the requests of the first connect, so the check below sees those of the second
    // alone.
    rig.requests();
    set(block, "connection", "1");
    EXPECT_EQ(rig.factory->channel(), channel);
    EXPECT_TRUE(rig.requests().empty());
    EXPECT_EQ(get(block, "connection"), "1");

    set(block, "connection", "0");
    EXPECT_FALSE(block.isConnected());
    EXPECT_FALSE(rig.factory->isChannelHeld()) << "the channel is closed";
}

TEST_F(PodConnectTest, ConnectionFailuresLeaveTheBlockDisconnected)
{
    struct Case
    {
        const char* name;
        // Runs on the case's own rig before the block connects, so the fault is in place when the
        // controller is looked for or opened.
        std::function<void(RadioRig&)> arrange;
        const char* kind;
        const char* message;
    };
    const Case cases[] = {
        {"nothing attached", [](RadioRig& r) { r.unplug(); }, "Not found",
         "No Motion Controller available"},
        {"port cannot open", [](RadioRig& r) { r.factory->failNextChannel("port busy"); },
         "I/O error", "Controller error (I/O error: port busy)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RadioRig own;
        c.arrange(own);
        TestPodBlock block;
        expectFailure([&] { set(block, "connection", "1"); }, c.kind, c.message);
        EXPECT_EQ(get(block, "connection"), "0");
        EXPECT_FALSE(block.isConnected());
        EXPECT_FALSE(own.factory->isChannelHeld());
        // LogFile is writable in the Disconnected state alone, so this shows that the state went
        // back and not just the property's value.
        EXPECT_TRUE(writable(block, "LogFile"));
    }
}

TEST_F(PodConnectTest, FrameModeOneNeedsANewerFirstGenerationController)
{
    struct Case
    {
        int generation;
        int major;
        int mode;
        bool refused;
    };
    // Mode 1 is refused for generation 1 with major version 1 and accepted from the same
    // generation with major version 2. Generation 2 takes it with major version 1, and mode 0
    // works even on the controller that refuses mode 1.
    const Case cases[] = {{1, 1, 1, true}, {1, 2, 1, false}, {2, 1, 1, false}, {1, 1, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.generation) + " " + std::to_string(c.major) + " " +
                     std::to_string(c.mode));
        RadioRig own(c.generation, c.major);
        TestPodBlock block;
        // Must be set before connecting: the mode is checked, and the controller's frame size
        // chosen, while the connection is made.
        block.mode = c.mode;
        if (!c.refused)
        {
            set(block, "connection", "1");
            EXPECT_TRUE(block.isConnected());
            // Mode 1 makes the controller send frames of 22 bytes, mode 0 frames of 16.
            EXPECT_EQ(own.device->frameSize(), c.mode == 1 ? 22 : 16);
            continue;
        }
        expectFailure([&] { set(block, "connection", "1"); }, "Not implemented",
                      "This tumblet type is incompatible with current controller firmware.");
        EXPECT_EQ(get(block, "connection"), "0");
        EXPECT_FALSE(block.isConnected());
        // A refusal is not a fault of the controller: the connection is undone as a whole, unlike
        // with a controller that does not answer, where the block stays connected with the fault
        // set.
        EXPECT_FALSE(block.controllerFault());
        EXPECT_FALSE(own.factory->isChannelHeld());
    }
}

TEST_F(PodConnectTest, AControllerThatDoesNotAnswerLeavesAConnectedBlockWithoutTexts)
{
    rig.addPod(0xA00012);
    TestPodBlock& block = makeBlock();
    set(block, "serial", "A00012");
    // Set after the serial list and before the connect, so the port opens normally and the first
    // requests go unanswered.
    rig.device->faults().silent = true;

    set(block, "connection", "1");
    EXPECT_EQ(get(block, "connection"), "1");
    // The port did open, so the block counts as connected although it knows nothing about the
    // controller; the fault flag tells this state from a working connection.
    EXPECT_TRUE(block.isConnected());
    EXPECT_TRUE(block.controllerFault());
    EXPECT_FALSE(block.isStreaming());
    for (const char* info : {"Ctrl FW", "Ctrl HW", "Ctrl SerialNumber", "Tmbl FW"})
        EXPECT_EQ(get(block, info), "") << info;
    EXPECT_TRUE(block.pods.empty()) << "no pods until the next connect";
    EXPECT_TRUE(writable(block, "pairing"));
    // The block is not in the Disconnected state, so the log file cannot be changed even though no
    // pods were made.
    EXPECT_FALSE(writable(block, "LogFile"));

    set(block, "connection", "0");
    EXPECT_FALSE(block.controllerFault());
    // The controller answers again, but the block must go through a disconnect, which clears the
    // fault, and a new connect before it has texts and pods.
    rig.device->faults().silent = false;
    set(block, "connection", "1");
    EXPECT_EQ(get(block, "Ctrl HW"), "2.0 (ST)");
    EXPECT_EQ(block.pods.size(), 1u);
}

TEST_F(PodConnectTest, EachBlockLogsToItsOwnFileUntilItDisconnects)
{
    TestSupport::TempDir folder;
    // The number of loggers is shared by the whole process, so the test compares with the count at
    // its start instead of with zero.
    const int before = protocolLoggers();
    TestPodBlock& first = makeBlock("first");
    TestPodBlock& second = makeBlock("second");
    set(first, "LogFile", folder.file("first.log"));
    set(second, "LogFile", folder.file("second.log"));
    TestPodBlock& silent = makeBlock("silent");
    set(silent, "LogFile", "");

    set(first, "connection", "1");
    set(second, "connection", "1");
    set(silent, "connection", "1");
    // Three blocks connect but two loggers appear, as an empty file name means no log.
    EXPECT_EQ(protocolLoggers(), before + 2) << "none for an empty LogFile";
    EXPECT_NE(contents(folder.file("first.log")).find("TX:55:aa:55:aa:04:02"), std::string::npos);
    EXPECT_NE(contents(folder.file("second.log")).find("TX:55:aa:55:aa:04:02"), std::string::npos);

    set(first, "connection", "0");
    EXPECT_EQ(protocolLoggers(), before + 1);
    const std::string firstLog = contents(folder.file("first.log"));
    // Taken after the first block has disconnected, so growth from here on comes from the second
    // block alone.
    const std::size_t secondSize = contents(folder.file("second.log")).size();
    set(first, "LogFile", folder.file("ignored.log"));
    // Pairing sends requests to the controller, which gives the second block something to log;
    // that nobody answers the pairing does not matter.
    command(second, "pairing");
    EXPECT_GT(contents(folder.file("second.log")).size(), secondSize)
        << "the other block still logs";
    // Traffic of the second block must not reach the first one's file, nor may the new LogFile
    // value reopen or empty it.
    EXPECT_EQ(contents(folder.file("first.log")), firstLog);
    set(second, "connection", "0");
    EXPECT_EQ(protocolLoggers(), before);
}

TEST_F(PodConnectTest, ALogThatCannotBeWrittenRefusesTheConnection)
{
    TestPodBlock& block = makeBlock();
    set(block, "LogFile", "/nonexistent-folder/tidelink.log");
    const int before = protocolLoggers();
    try
    {
        set(block, "connection", "1");
        ADD_FAILURE() << "connected";
    }
    catch (const Poco::IOException& error)
    {
        // Compares just the start of the message: rfind from position 0 finds the prefix there or
        // nowhere. The rest tells why the file could not be opened.
        EXPECT_EQ(error.message().rfind("Controller error (", 0), 0u) << error.message();
    }
    EXPECT_FALSE(block.isConnected());
    // The refusal comes from the log, but the controller must be released as well, or the next
    // connect would find its port taken.
    EXPECT_FALSE(rig.factory->isChannelHeld());
    EXPECT_EQ(protocolLoggers(), before);
}
