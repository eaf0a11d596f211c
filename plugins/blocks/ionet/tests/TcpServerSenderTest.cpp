// The TCP server sender with clients of the test on 127.0.0.1.
#include "IoNetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

BlockTest::TestedBlock& serverOn(BlockTest::BlockHarness& harness, int port)
{
    BlockTest::TestedBlock& server = harness.create("FilterTCPServerSender", "server");
    server.set("port", std::to_string(port));
    server.set("connectTimeout", "20");
    return server;
}

} // namespace

TEST(TcpServerSenderTest, TheFirstClientGetsTheValueTakenWhileClosed)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    const int port = IoNetTest::freeTcpPort();
    BlockTest::TestedBlock& server = serverOn(harness, port);
    server.feedText("string", "early", 1.0);
    harness.pass();
    server.set("open", "1");
    Poco::Net::StreamSocket client = IoNetTest::connectTo(port);
    harness.pass();
    EXPECT_EQ("early", IoNetTest::receiveText(client));
    // The empty text is consumed without sending; the connection stays.
    server.feedText("string", "", 2.0);
    server.feedText("string", "late", 3.0);
    harness.passes(2);
    EXPECT_EQ("late", IoNetTest::receiveText(client));
    const std::vector<std::string> lines = harness.logTexts();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("Filter server: client 127.0.0.1:", 0)) << lines[0];
}

TEST(TcpServerSenderTest, AClientThatLeftLosesNoValue)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    const int port = IoNetTest::freeTcpPort();
    BlockTest::TestedBlock& server = serverOn(harness, port);
    server.set("open", "1");
    {
        Poco::Net::StreamSocket first = IoNetTest::connectTo(port);
        server.feedText("string", "one", 1.0);
        harness.pass();
        EXPECT_EQ("one", IoNetTest::receiveText(first));
    }
    // The first client is gone before the next value.
    Poco::Net::StreamSocket second = IoNetTest::connectTo(port);
    server.feedText("string", "two", 2.0);
    ASSERT_TRUE(IoNetTest::passUntil(
        harness, [&] { return second.available() > 0; }, 20));
    EXPECT_EQ("two", IoNetTest::receiveText(second));
}

TEST(TcpServerSenderTest, OpeningAPortInUseFails)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    IoNetTest::TcpPeerServer other;
    BlockTest::TestedBlock& server = serverOn(harness, other.port());
    EXPECT_THROW(server.set("open", "1"), Poco::Exception);
    EXPECT_EQ("0", server.get("open"));
    EXPECT_NO_THROW(server.set("port", "4998"));
}

TEST(TcpServerSenderTest, ClosingDropsTheClientAndReopeningServesNewOnes)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    const int port = IoNetTest::freeTcpPort();
    BlockTest::TestedBlock& server = serverOn(harness, port);
    server.set("open", "1");
    Poco::Net::StreamSocket old = IoNetTest::connectTo(port);
    server.feedText("string", "a", 1.0);
    harness.pass();
    EXPECT_EQ("a", IoNetTest::receiveText(old));

    server.set("open", "0");
    EXPECT_TRUE(IoNetTest::peerClosed(old));
    EXPECT_THROW(IoNetTest::connectTo(port), Poco::Exception);
    server.set("open", "1");
    Poco::Net::StreamSocket fresh = IoNetTest::connectTo(port);
    server.feedText("string", "b", 2.0);
    harness.pass();
    EXPECT_EQ("b", IoNetTest::receiveText(fresh));
}
