// One frame per pass, the link check after failed reads, and a lost link,
// on the engine's own flow and worker.
#include "PodBlockFixture.h"

#include "Tidelink/ControllerV2Factory.h"
#include "Weft/Blocks/PodBlocks/ControllerSource.h"
#include "Weft/Core/Synchronizer.h"

#include "BlockTest/WaitFor.h"
#include "RadioFake/PtyPeer.h"

#include <atomic>

using namespace PodBlockTest;

namespace
{

using BlockTest::waitFor;

// Counts the passes of the flow it is in.
class PassCounter : public Weft::Core::Filter
{
public:
    PassCounter() : Filter("counter", true) {}
    const char* getType() const override { return "PassCounter"; }
    void processData() override { ++passes; }
    // Written by the flow's worker while the test's thread reads it, hence atomic.
    std::atomic<long> passes{0};
};

// Counts the requests whose first byte is 0xFF, the link checks. The cast is needed because a
// signed char would hold that byte as -1 and never match.
int linkChecks(const std::vector<std::string>& requests)
{
    int count = 0;
    for (const std::string& request : requests)
        count += static_cast<unsigned char>(request[0]) == 0xFF ? 1 : 0;
    return count;
}

class PodFramePumpTest : public PodBlockFixture
{
};

} // namespace

TEST_F(PodFramePumpTest, FailedReadsAreCountedAndEveryThirdChecksTheLink)
{
    TestPodBlock& block = connectedBlock({0xA00012}, true);
    // Runs a single pass without starting the flow, so the number of reads is exact.
    flow.processOne();
    ASSERT_EQ(block.payloads().size(), 1u);
    EXPECT_EQ(block.payloads()[0].size(), 16u);
    EXPECT_EQ(block.payloads()[0][0], '\0') << "slot 0";

    // What one pass must leave behind: failedReads and payloads are running totals, while
    // linkChecks counts that pass alone.
    struct Step
    {
        bool silent;
        unsigned failedReads;
        int linkChecks;
        std::size_t payloads;
    };
    // A frame sets the failures back to 0, so two failures before it do not add to those after it.
    // The third failure in a row sends one link check, and when that is answered the count also
    // returns to 0.
    const Step steps[] = {
        {true, 1, 0, 1}, {true, 2, 0, 1},  {false, 0, 0, 2}, // two failures, then a frame
        {true, 1, 0, 2}, {true, 2, 0, 2},  {true, 0, 1, 2},  // the third checks the link
        {true, 1, 0, 2}, {false, 0, 0, 3},
    };
    int at = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE("pass " + std::to_string(++at));
        rig.silence(step.silent);
        // Drops what earlier passes sent, so the link checks counted below belong to this pass.
        rig.requests();
        flow.processOne();
        EXPECT_EQ(block.failedReads(), step.failedReads);
        EXPECT_EQ(linkChecks(rig.requests()), step.linkChecks);
        EXPECT_EQ(block.payloads().size(), step.payloads);
        // Silence holds back the frames but not the answer to a link check, so the stream goes on
        // even after the third failure.
        EXPECT_TRUE(block.isStreaming());
    }
}

TEST_F(PodFramePumpTest, AFailedLinkCheckDisconnectsWhileTheFlowRunsOn)
{
    // A local object in a flow that belongs to the fixture: it has to be extracted before the test
    // returns, or the flow would keep a destroyed filter.
    PassCounter counter;
    flow.injectFilter(counter);
    TestPodBlock& block = connectedBlock({0xA00012}, true);
    flow.start();
    ASSERT_TRUE(waitFor([&] { return block.payloads().size() >= 3; }));
    {
        // Both faults are set while the block's synchronizer is held, so the worker does not run a
        // pass between them with the frames gone and writes still working.
        Weft::Core::Synchronizer::DisablerLocker lock(block.getSynchronizer(), nullptr);
        rig.silence(true);
        rig.factory->breakWrites();
    }
    // The disconnect is made by the worker some passes later, after enough failed reads to cause a
    // link check, so the test has to wait for it.
    ASSERT_TRUE(waitFor([&] { return get(block, "connection") == "0"; }));
    EXPECT_EQ(get(block, "transmission"), "0");
    EXPECT_FALSE(block.isConnected());
    const long passes = counter.passes;
    // Two passes more than at the disconnect prove that the worker is still going round, which
    // isStarted() alone would not show.
    EXPECT_TRUE(waitFor([&] { return counter.passes > passes + 2; }));
    EXPECT_TRUE(flow.isStarted());
    flow.stop();
    flow.extractFilter(counter);
}

TEST(PodLinkLossTest, ALostSerialPortDisconnectsWhileTheFlowRunsOn)
{
    // Real time: the controller model answers on the far side of a pseudo-terminal.
    auto device = std::make_shared<RadioFake::FakeController>(2, 1, 0, 0x12);
    device->addPod(RadioFake::FakePod(2, 0xA00012, 0));
    auto peer = std::make_unique<RadioFake::PtyPeer>(device);
    Poco::AutoPtr<Tidelink::ControllerFactory> factory(
        new Tidelink::ControllerV2Factory(peer->slavePath(), "pty"));
    // Replaces the search for controllers while it is in scope. The function refers to the local
    // factory, which is declared earlier and therefore outlives it.
    Weft::Blocks::PodBlocks::ControllerSource::Scope source(
        [&] { return Weft::Blocks::PodBlocks::ControllerSource::Factories{factory}; });
    Weft::Core::FlowManager flowManager;
    Weft::Core::FilterManager& flow = flowManager.createFilterManager("pods");
    PassCounter counter;
    // Declared after the flow manager and so destroyed before it; the filters are extracted at the
    // end for the same reason.
    TestPodBlock block;
    flow.injectFilter(counter);
    flow.injectFilter(block);
    block.getProperty("serial").deSerialize("A00012");
    block.getProperty("connection").deSerialize("1");
    block.getProperty("transmission").deSerialize("1");
    ASSERT_TRUE(block.isStreaming());

    flow.start();
    ASSERT_TRUE(waitFor([&] { return block.payloads().size() >= 2; }));
    // Destroys the far side of the pseudo-terminal while the worker is streaming. The block's end
    // then fails as a serial port does when its device is pulled out.
    peer.reset();
    ASSERT_TRUE(waitFor([&] { return block.getProperty("connection").serialize() == "0"; }));
    EXPECT_FALSE(block.isConnected());
    const long passes = counter.passes;
    // The lost port must cost the block its connection but not the flow its worker.
    EXPECT_TRUE(waitFor([&] { return counter.passes > passes + 2; }));
    EXPECT_TRUE(flow.isStarted());
    flow.stop();
    flow.extractFilter(block);
    flow.extractFilter(counter);
}
