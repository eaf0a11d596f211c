// The UDP receiver on a port of its own, fed by a peer on 127.0.0.1.
#include "IoNetTestSupport.h"

#include "BlockTest/PassTable.h"

#include <Poco/Net/NetException.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// An open receiver on a free port.
BlockTest::TestedBlock& openReceiver(BlockTest::BlockHarness& harness, int port)
{
    BlockTest::TestedBlock& receiver = harness.create("FilterUDPReceiver");
    receiver.set("port", std::to_string(port));
    receiver.set("open", "1");
    return receiver;
}

} // namespace

TEST(UdpReceiverTest, OutputsOneDatagramPerPass)
{
    struct Row
    {
        std::string name;
        std::vector<std::string> datagrams;
        // Per pass: the value, or nothing.
        std::vector<std::optional<std::string>> outputs;
    };
    const std::string long1500(1500, 'x');
    const std::vector<Row> rows = {
        {"five bytes", {"hello"}, {"hello", std::nullopt}},
        {"empty", {""}, {"", std::nullopt}},
        {"two between passes", {"first", "second"}, {"first", "second", std::nullopt}},
        {"cut to the buffer", {long1500}, {long1500.substr(0, 1024), std::nullopt}},
    };
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    IoNetTest::UdpPeer peer;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockTest::TestedBlock& receiver = openReceiver(harness, IoNetTest::freeUdpPort());
        receiver.set("timeout", "20");
        const int port = std::stoi(receiver.get("port"));
        for (const std::string& datagram : row.datagrams)
            peer.sendTo(port, datagram);
        for (const std::optional<std::string>& expected : row.outputs)
        {
            harness.pass();
            const BlockTest::TextOutput& output = receiver.textOutput("string");
            ASSERT_EQ(expected.has_value(), output.has_value());
            if (expected)
            {
                EXPECT_EQ(*expected, output->value);
            }
        }
        harness.destroy(receiver);
    }
}

TEST(UdpReceiverTest, AClosedReceiverReadsNothing)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    BlockTest::TestedBlock& receiver = harness.create("FilterUDPReceiver");
    receiver.set("timeout", "1");
    harness.pass();
    EXPECT_FALSE(receiver.textOutput("string").has_value());
    EXPECT_EQ("0", receiver.get("open"));
}

TEST(UdpReceiverTest, ABoundPortCannotBeOpened)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    for (const bool reuse : {false, true})
    {
        SCOPED_TRACE(reuse ? "other socket with address reuse" : "other socket");
        Poco::Net::DatagramSocket other(Poco::Net::SocketAddress::IPv4);
        other.bind(Poco::Net::SocketAddress("0.0.0.0", 0), reuse, reuse);
        BlockTest::TestedBlock& receiver = harness.create("FilterUDPReceiver");
        receiver.set("port", std::to_string(other.address().port()));
        BlockTest::expectFailure([&] { receiver.set("open", "1"); }, "Net Exception",
                                 "Unable to bind address");
        EXPECT_EQ("0", receiver.get("open"));
        EXPECT_NO_THROW(receiver.set("port", "4998"));
        harness.destroy(receiver);
    }
}

TEST(UdpReceiverTest, KeepsItsPortToItselfWhileOpen)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    const int port = IoNetTest::freeUdpPort();
    BlockTest::TestedBlock& receiver = openReceiver(harness, port);
    // A second open binds nothing more.
    receiver.set("open", "1");
    BlockTest::expectFailure([&] { receiver.set("port", "4998"); }, "No permission",
                             "Property 'port' is not writable");
    for (const bool reuse : {false, true})
    {
        Poco::Net::DatagramSocket thief(Poco::Net::SocketAddress::IPv4);
        EXPECT_THROW(
            thief.bind(Poco::Net::SocketAddress("0.0.0.0", static_cast<Poco::UInt16>(port)), reuse,
                       reuse),
            Poco::Exception)
            << (reuse ? "with reuse" : "without reuse");
    }
    IoNetTest::UdpPeer peer;
    peer.sendTo(port, "mine");
    harness.pass();
    ASSERT_TRUE(receiver.textOutput("string").has_value());
    EXPECT_EQ("mine", receiver.textOutput("string")->value);

    // Closed, the port is free again and writable.
    receiver.set("open", "0");
    Poco::Net::DatagramSocket next(
        Poco::Net::SocketAddress("0.0.0.0", static_cast<Poco::UInt16>(port)));
    EXPECT_NO_THROW(receiver.set("port", "4998"));
}
