// The TCP receiver with clients of the test on 127.0.0.1.
#include "IoNetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

BlockTest::TestedBlock& receiverOn(BlockTest::BlockHarness& harness, int port)
{
    BlockTest::TestedBlock& receiver = harness.create("FilterTCPReceiver", "receiver");
    receiver.set("port", std::to_string(port));
    receiver.set("connectTimeout", "20");
    receiver.set("readTimeout", "200");
    receiver.set("open", "1");
    return receiver;
}

std::vector<std::string> flushedTexts(const BlockTest::TestedBlock& block)
{
    std::vector<std::string> texts;
    for (const BlockTest::TextOutput& output : block.textOutputs("string"))
        if (output)
            texts.push_back(output->value);
    return texts;
}

} // namespace

TEST(TcpReceiverTest, OutputsAtMostTheBufferSizePerPass)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    const int port = IoNetTest::freeTcpPort();
    BlockTest::TestedBlock& receiver = receiverOn(harness, port);
    receiver.set("readBufferSize", "2");
    BlockTest::expectFailure([&] { receiver.set("port", "4998"); }, "No permission",
                             "Property 'port' is not writable");
    Poco::Net::StreamSocket client = IoNetTest::connectTo(port);
    client.sendBytes("abcde", 5);
    harness.passes(3);
    EXPECT_EQ((std::vector<std::string>{"ab", "cd", "e"}), flushedTexts(receiver));
    const std::vector<std::string> lines = harness.logTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0u, lines[0].rfind("Filter receiver: client 127.0.0.1:", 0)) << lines[0];
    receiver.set("open", "0");
    EXPECT_TRUE(IoNetTest::peerClosed(client));
    EXPECT_NO_THROW(receiver.set("port", "4998"));
}

TEST(TcpReceiverTest, ASilentClientMakesWayForTheNext)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    const int port = IoNetTest::freeTcpPort();
    BlockTest::TestedBlock& receiver = receiverOn(harness, port);
    receiver.set("readTimeout", "20");
    Poco::Net::StreamSocket silent = IoNetTest::connectTo(port);
    harness.pass();
    const std::vector<std::string> lines = harness.logTexts();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Filter receiver: Timeout", lines[1]);
    EXPECT_TRUE(IoNetTest::peerClosed(silent));

    Poco::Net::StreamSocket next = IoNetTest::connectTo(port);
    next.sendBytes("hi", 2);
    harness.pass();
    ASSERT_TRUE(receiver.textOutput("string").has_value());
    EXPECT_EQ("hi", receiver.textOutput("string")->value);
}

TEST(TcpReceiverTest, ServesQueuedClientsOneAfterTheOther)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    const int port = IoNetTest::freeTcpPort();
    BlockTest::TestedBlock& receiver = receiverOn(harness, port);
    Poco::Net::StreamSocket first = IoNetTest::connectTo(port);
    Poco::Net::StreamSocket second = IoNetTest::connectTo(port);
    second.sendBytes("2", 1);
    first.sendBytes("1", 1);
    harness.pass();
    first.close();
    ASSERT_TRUE(IoNetTest::passUntil(
        harness, [&] { return flushedTexts(receiver).size() == 2; }, 20));
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), flushedTexts(receiver));
}

TEST(TcpReceiverTest, APeerClosingInTheConnectingPassIsKeptUntilTheNext)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    const int port = IoNetTest::freeTcpPort();
    BlockTest::TestedBlock& receiver = receiverOn(harness, port);
    IoNetTest::connectTo(port).close();
    Poco::Net::StreamSocket next = IoNetTest::connectTo(port);
    next.sendBytes("x", 1);
    // Accepts the closed peer and keeps it; the next pass drops it, the one
    // after serves the waiting client.
    harness.pass();
    EXPECT_FALSE(receiver.textOutput("string").has_value());
    harness.pass();
    EXPECT_FALSE(receiver.textOutput("string").has_value());
    harness.pass();
    ASSERT_TRUE(receiver.textOutput("string").has_value());
    EXPECT_EQ("x", receiver.textOutput("string")->value);
    EXPECT_EQ(2u, harness.logTexts().size()); // two clients, no error
}
