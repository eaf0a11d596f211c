// The UDP sender towards a peer on the loopback address.
#include "IoNetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

BlockTest::TestedBlock& senderTo(BlockTest::BlockHarness& harness, const std::string& ip, int port)
{
    BlockTest::TestedBlock& sender = harness.create("FilterUDPSender", "sender");
    sender.set("ip", ip);
    sender.set("port", std::to_string(port));
    return sender;
}

} // namespace

TEST(UdpSenderTest, SendsWhatItTookWhileClosedOnceOpen)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    IoNetTest::UdpPeer peer;
    BlockTest::TestedBlock& sender = senderTo(harness, "127.0.0.1", peer.port());
    sender.feedText("string", "early", 1.0);
    harness.pass();
    EXPECT_FALSE(peer.hasPending());

    sender.set("open", "1");
    harness.pass();
    EXPECT_EQ(std::optional<std::string>("early"), peer.receive());
    // The empty text sends nothing; the next value goes as usual.
    sender.feedText("string", "", 2.0);
    sender.feedText("string", "late", 3.0);
    harness.passes(2);
    EXPECT_EQ(std::optional<std::string>("late"), peer.receive());
    EXPECT_FALSE(peer.hasPending());
    EXPECT_TRUE(harness.logTexts().empty());
}

TEST(UdpSenderTest, ReachesAnIPv6Peer)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    IoNetTest::UdpPeer peer("::1");
    BlockTest::TestedBlock& sender = senderTo(harness, "::1", peer.port());
    sender.set("open", "1");
    sender.feedText("string", "six", 1.0);
    harness.pass();
    EXPECT_EQ(std::optional<std::string>("six"), peer.receive());
    EXPECT_TRUE(harness.logTexts().empty());
}

TEST(UdpSenderTest, BroadcastsWithTheSocketOptionOn)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    BlockTest::TestedBlock& sender = senderTo(harness, "127.0.0.1", IoNetTest::freeUdpPort());
    sender.set("broadcast", "1");
    sender.set("open", "1");
    EXPECT_EQ("127.0.0.1", sender.get("ip"));
    sender.feedText("string", "all", 1.0);
    harness.pass();
    // Without the option, the system refuses a send to 255.255.255.255.
    EXPECT_TRUE(harness.logTexts().empty()) << harness.logTexts().front();
}

TEST(UdpSenderTest, AFailedSendIsLoggedAndTheFlowGoesOn)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    IoNetTest::UdpPeer peer;
    BlockTest::TestedBlock& sender = senderTo(harness, "127.0.0.1", peer.port());
    sender.set("open", "1");
    sender.feedText("string", std::string(70000, 'x'), 1.0);
    EXPECT_NO_THROW(harness.pass());
    const std::vector<std::string> lines = harness.logTexts();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("Filter sender: ", 0)) << lines[0];
    sender.feedText("string", "after", 2.0);
    harness.pass();
    EXPECT_EQ(std::optional<std::string>("after"), peer.receive());
}
