// The TCP sender towards a server of the test on 127.0.0.1.
#include "IoNetTestSupport.h"

#include <Poco/Net/NetException.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

BlockTest::TestedBlock& senderTo(BlockTest::BlockHarness& harness, int port)
{
    BlockTest::TestedBlock& sender = harness.create("FilterTCPSender", "sender");
    sender.set("port", std::to_string(port));
    sender.set("connectTimeout", "500");
    return sender;
}

} // namespace

TEST(TcpSenderTest, SendsValuesAndKeepsTheConnectionOnEmptyText)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    IoNetTest::TcpPeerServer server;
    BlockTest::TestedBlock& sender = senderTo(harness, server.port());
    sender.feedText("string", "early", 1.0);
    harness.pass();
    sender.set("open", "1");
    Poco::Net::StreamSocket peer = server.accept();
    harness.pass();
    EXPECT_EQ("early", IoNetTest::receiveText(peer));
    sender.feedText("string", "", 2.0);
    sender.feedText("string", "late", 3.0);
    harness.passes(2);
    EXPECT_EQ("late", IoNetTest::receiveText(peer));
    EXPECT_EQ("1", sender.get("open"));
    // A new send time-out applies to the open connection and keeps it.
    sender.set("writeTimeout", "5");
    sender.feedText("string", "more", 4.0);
    harness.pass();
    EXPECT_EQ("more", IoNetTest::receiveText(peer));
    BlockTest::expectFailure([&] { sender.set("ip", "::1"); }, "No permission",
                             "Property 'ip' is not writable");
}

TEST(TcpSenderTest, AServerThatComesBackGetsTheValueOnce)
{
    struct Row
    {
        std::string autoReconnect;
        std::string open;     // after the value that found the server gone
        std::string received; // by the new server
    };
    const std::vector<Row> rows = {{"1", "1", "again"}, {"0", "0", ""}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE("autoReconnect " + row.autoReconnect);
        BlockTest::BlockHarness harness(IoNetTest::kPlugin);
        auto server = std::make_unique<IoNetTest::TcpPeerServer>();
        const int port = server->port();
        BlockTest::TestedBlock& sender = senderTo(harness, port);
        sender.set("autoReconnect", row.autoReconnect);
        sender.set("open", "1");
        server->accept().close();
        server.reset();
        // The same port listens again, as a restarted server would.
        Poco::Net::ServerSocket restarted;
        restarted.bind(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)), true,
                       false);
        restarted.listen();
        sender.feedText("string", "again", 1.0);
        harness.pass();
        EXPECT_EQ(row.open, sender.get("open"));
        if (row.open == "1")
        {
            Poco::Net::StreamSocket peer = restarted.acceptConnection();
            peer.setReceiveTimeout(Poco::Timespan(1, 0));
            EXPECT_EQ(row.received, IoNetTest::receiveText(peer));
        }
        else
        {
            // Closed, later values wait one at a time.
            sender.feedText("string", "pending", 2.0);
            harness.pass();
            EXPECT_EQ("0", sender.get("open"));
        }
    }
}

TEST(TcpSenderTest, OpeningTowardsAClosedPortFails)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    BlockTest::TestedBlock& sender = senderTo(harness, IoNetTest::freeTcpPort());
    EXPECT_THROW(sender.set("open", "1"), Poco::Net::ConnectionRefusedException);
    EXPECT_EQ("0", sender.get("open"));
    for (const char* property : {"ip", "port", "connectTimeout"})
        EXPECT_TRUE(sender.filter().getProperty(property).getIsWritable()) << property;
}
