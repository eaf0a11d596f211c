// The TCP client receiver against a server of the test on 127.0.0.1.
#include "IoNetTestSupport.h"

#include "Weft/Core/TimeSource.h"

#include <Poco/Net/NetException.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

// Notes the sleeps of the blocks instead of sleeping.
class SleepRecorder : public Weft::Core::TimeSource
{
public:
    SleepRecorder() { install(this); }
    ~SleepRecorder() override { install(nullptr); }
    std::int64_t monotonicMs() override { return 0; }
    double utcSeconds() override { return 1.5e9; }
    bool sleepMs(std::int64_t ms, Weft::Core::LayoutManager*) override
    {
        sleeps.push_back(ms);
        return true;
    }
    std::vector<std::int64_t> sleeps;
};

BlockTest::TestedBlock& clientOf(BlockTest::BlockHarness& harness, int port)
{
    BlockTest::TestedBlock& client = harness.create("FilterTCPClientReceiver", "client");
    client.set("port", std::to_string(port));
    client.set("readTimeout", "20");
    return client;
}

} // namespace

TEST(TcpClientReceiverTest, WithoutAServerStaysClosedAndWritable)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    BlockTest::TestedBlock& client = clientOf(harness, IoNetTest::freeTcpPort());
    EXPECT_THROW(client.set("open", "1"), Poco::Net::ConnectionRefusedException);
    EXPECT_EQ("0", client.get("open"));
    for (const char* property : {"ip", "port", "connectTimeout"})
        EXPECT_TRUE(client.filter().getProperty(property).getIsWritable()) << property;

    // Closed, a pass waits through the engine's clock instead of spinning.
    SleepRecorder clock;
    harness.pass();
    EXPECT_EQ(std::vector<std::int64_t>{10}, clock.sleeps);
}

TEST(TcpClientReceiverTest, OutputsWhatTheServerSentThenCloses)
{
    struct Row
    {
        std::string name;
        std::string sent;
        int readBufferSize;
    };
    const std::vector<Row> rows = {{"whole", "abc", 1024}, {"in chunks of 4", "0123456789", 4}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockTest::BlockHarness harness(IoNetTest::kPlugin);
        IoNetTest::TcpPeerServer server;
        BlockTest::TestedBlock& client = clientOf(harness, server.port());
        client.set("readBufferSize", std::to_string(row.readBufferSize));
        client.set("open", "1");
        BlockTest::expectFailure([&] { client.set("port", "4998"); }, "No permission",
                                 "Property 'port' is not writable");
        Poco::Net::StreamSocket peer = server.accept();
        peer.sendBytes(row.sent.data(), static_cast<int>(row.sent.size()));
        peer.close();

        ASSERT_TRUE(IoNetTest::passUntil(harness, [&] { return client.get("open") == "0"; }));
        EXPECT_EQ(row.sent, IoNetTest::joinedOutputs(client));
        for (const BlockTest::TextOutput& output : client.textOutputs("string"))
        {
            if (output)
            {
                EXPECT_LE(output->value.size(), static_cast<std::size_t>(row.readBufferSize));
            }
        }
        EXPECT_NO_THROW(client.set("port", "4998"));
    }
}

TEST(TcpClientReceiverTest, ANewReadTimeoutAppliesToTheNextReceive)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    IoNetTest::TcpPeerServer server;
    BlockTest::TestedBlock& client = clientOf(harness, server.port());
    client.set("readTimeout", "10000");
    client.set("open", "1");
    Poco::Net::StreamSocket peer = server.accept();
    client.set("readTimeout", "20");
    // The server stays silent: the pass ends with the new wait, not the old.
    const auto start = std::chrono::steady_clock::now();
    harness.pass();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ("1", client.get("open"));
    EXPECT_FALSE(client.textOutput("string").has_value());
}
