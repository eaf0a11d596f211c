// Commands and settings of the online calibration blocks executed from
// another thread while their flow runs: they only set request flags or
// re-initialise under the flow's disabler lock, and act from the next pass.
#include "CalibrationTestSupport.h"

#include "BlockTest/BlockHarness.h"
#include "BlockTest/WaitFor.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using namespace CalibrationTest;

// Sends the next row of a sphere of samples every pass.
class SampleSource : public Weft::Core::Filter
{
public:
    explicit SampleSource(CvxMatrixXd samples)
        : Filter("source", true), out("out", this), _samples(std::move(samples))
    {
    }
    const char* getType() const override { return "TestSampleSource"; }
    void processData() override
    {
        // The row index wraps around, so the source never runs dry however long the flow runs.
        out.data() = _samples.row(_next % _samples.rows());
        // The stamp is the pass count and keeps rising when the rows wrap: row 0 goes out at time
        // 1, and again at time 98 for 97 rows.
        out.flush(static_cast<double>(++_next));
    }

    Weft::Core::OutputPin<CvxMatrixXd> out;

private:
    CvxMatrixXd _samples;
    long _next = 0;
};

// Counts the statuses it receives and those outside the codes a block has.
class StatusWatcher : public Weft::Core::Filter
{
public:
    StatusWatcher(const std::string& name, int largestCode)
        : Filter(name, true), in("in", this), _largestCode(largestCode)
    {
    }
    const char* getType() const override { return "TestStatusWatcher"; }
    void processData() override
    {
        // Passes without a new status are not counted, so received measures the block's output and
        // not the flow's passes.
        if (!in.updateData())
            return;
        const double code = in.data(true)(0, 0);
        if (code < 0 || code > _largestCode)
            ++unknown;
        // Counted last: a thread that sees this increment also sees the matching one in unknown.
        ++received;
    }

    Weft::Core::InputPin<CvxMatrixXd> in;
    // Atomic because the running flow writes the counters while the test thread polls them.
    std::atomic<long> received{0};
    std::atomic<long> unknown{0};

private:
    int _largestCode;
};

using BlockTest::waitFor;

// One block under test: its filter type, the output pin that carries its status, the highest
// status code it may send and the commands to fire at it.
struct Watched
{
    const char* type;
    const char* status;
    int largestCode;
    std::vector<const char*> commands;
};

// Both blocks run in one flow, fed by the same source and each observed by its own watcher. The
// test passes if statuses keep coming after the burst of commands and none lies outside the
// block's codes.
TEST(CommandThreadTest, CommandsFromAnotherThreadWhileTheFlowRuns)
{
    const Watched watched[] = {
        {"FilterOnlineMerayo", "Diagnostic", 15, {"Reset", "Flush"}},
        {"FilterMagneticPerturbationDetector", "status", 2, {"Clear"}},
    };
    BlockTest::BlockHarness harness(Plugin);
    Weft::Core::FilterManager& flow = harness.getFlow();
    // Dividing by 100 leaves a unit sphere about (0.1, -0.2, 0.3).
    SampleSource source(spherePoints(97, 100, Eigen::RowVector3d(10, -20, 30)) / 100);
    flow.injectFilter(source);
    std::vector<std::unique_ptr<StatusWatcher>> watchers;
    std::vector<BlockTest::TestedBlock*> blocks;
    for (const Watched& w : watched)
    {
        BlockTest::TestedBlock& block = harness.create(w.type, w.type);
        // The harness link is removed first, so that the source drives this input.
        block.unlink("in");
        source.out.addTarget(block.filter().getInputPin("in"));
        watchers.push_back(
            std::make_unique<StatusWatcher>(std::string("watch.") + w.type, w.largestCode));
        flow.injectFilter(*watchers.back());
        block.filter().getOutputPin(w.status).addTarget(watchers.back()->in);
        blocks.push_back(&block);
    }
    // Consecutive rows of this lattice are at least about 0.2 apart, so a minimum distance of 0.1
    // is below every step of the source.
    blocks[0]->set("DistanceMinTwoSuccesifPoint", "0.1");

    flow.start();
    // Waits for a first status from each block, so that the commands hit a flow that is already
    // running.
    for (const auto& watcher : watchers)
        ASSERT_TRUE(waitFor([&] { return watcher->received > 0; }));
    std::thread commander(
        [&]
        {
            for (int i = 0; i < 100; ++i)
                for (std::size_t b = 0; b < blocks.size(); ++b)
                    for (const char* command : watched[b].commands)
                        blocks[b]->command(command);
            // The value alternates so that each call after the first really changes the setting.
            for (int i = 0; i < 50; ++i)
                blocks[1]->set("magnetometer_stddev_noise", i % 2 ? "0.02" : "0.015");
        });
    commander.join();
    for (const auto& watcher : watchers)
    {
        // Read after the join: more than 10 further statuses show that the flow survived the
        // commands and did not merely finish earlier work.
        const long before = watcher->received;
        EXPECT_TRUE(waitFor([&] { return watcher->received > before + 10; }));
    }
    flow.stop();
    for (const auto& watcher : watchers)
        EXPECT_EQ(0, watcher->unknown);

    // The watchers and the source are locals declared after the harness, so they are destroyed
    // before it. The flow must let go of them here, once it has stopped.
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blocks[b]->filter().getOutputPin(watched[b].status).removeTarget(watchers[b]->in);
    for (const auto& watcher : watchers)
        flow.extractFilter(*watcher);
    flow.extractFilter(source);
}

// Same scheme for a single block of the internal plug-in, with codes 0 to 7. Commands and the
// setting alternate within one loop, so a re-initialisation can fall right between two requests.
TEST(CommandThreadTest, PlaneProjectionCommandsFromAnotherThread)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    Weft::Core::FilterManager& flow = harness.getFlow();
    SampleSource source(spherePoints(97, 1, Eigen::RowVector3d(0.3, -0.2, 0.1)));
    flow.injectFilter(source);
    BlockTest::TestedBlock& block = harness.create("FilterCalibrationMagProjPlaneV33");
    block.unlink("in");
    source.out.addTarget(block.filter().getInputPin("in"));
    StatusWatcher watcher("watch", 7);
    flow.injectFilter(watcher);
    block.filter().getOutputPin("status").addTarget(watcher.in);

    flow.start();
    ASSERT_TRUE(waitFor([&] { return watcher.received > 0; }));
    std::thread commander(
        [&]
        {
            for (int i = 0; i < 100; ++i)
            {
                block.command("force_recalibration");
                block.command("Clear");
                block.set("magnetometer_stddev_noise", i % 2 ? "0.02" : "0.015");
            }
        });
    commander.join();
    const long before = watcher.received;
    EXPECT_TRUE(waitFor([&] { return watcher.received > before + 10; }));
    flow.stop();
    EXPECT_EQ(0, watcher.unknown);

    // Pins are unlinked before the filters leave the flow, and both happen before these locals go
    // out of scope.
    block.filter().getOutputPin("status").removeTarget(watcher.in);
    source.out.removeTarget(block.filter().getInputPin("in"));
    flow.extractFilter(watcher);
    flow.extractFilter(source);
}

} // namespace
