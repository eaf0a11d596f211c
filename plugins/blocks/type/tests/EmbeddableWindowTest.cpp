// The float window kernels called directly, and the embeddable window blocks
// driven pass by pass, across a stop and start, and with their size changed
// from another thread while the flow runs.
#include "TypeArrayTestSupport.h"

#include "Weft/Blocks/WindowKernels.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using std::nullopt;

// Frames of n floats in, and per frame the output (empty: not ready).
struct KernelCase
{
    const char* name;
    // Picks the kernel: the sliding one can give a window for each frame, the block one gives a
    // window after every size frames.
    bool sliding;
    // Passed to the sliding kernel alone; block windows are sent when full in any case.
    bool waitFull;
    // Window length in frames. The buffer and the output each hold size * n floats.
    std::ptrdiff_t size;
    std::ptrdiff_t n;
    std::vector<std::vector<float>> frames;
    // Has one entry per frame, since the test indexes it with the frame number. A ready window
    // lists its frames oldest first.
    std::vector<std::vector<float>> outputs;
};

TEST(WindowKernelsTest, RingOrderTable)
{
    // With size 2 and frames of two, the third frame 5 6 pushes out 1 2, and the output must read
    // 3 4 5 6 wherever the ring stores the newest frame. The block window of 3 is ready at frames
    // three and six, and the seventh begins a new one.
    const std::vector<KernelCase> cases{
        {"sliding, zero rows on top",
         true,
         false,
         3,
         1,
         {{1}, {2}, {3}, {4}, {5}},
         {{0, 0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}}},
        {"sliding, waiting for a full window",
         true,
         true,
         3,
         1,
         {{1}, {2}, {3}, {4}},
         {{}, {}, {1, 2, 3}, {2, 3, 4}}},
        {"sliding frames of two, oldest first around the ring",
         true,
         false,
         2,
         2,
         {{1, 2}, {3, 4}, {5, 6}, {7, 8}},
         {{0, 0, 1, 2}, {1, 2, 3, 4}, {3, 4, 5, 6}, {5, 6, 7, 8}}},
        {"sliding window of one", true, false, 1, 1, {{1}, {2}}, {{1}, {2}}},
        {"block windows do not overlap",
         false,
         false,
         3,
         1,
         {{1}, {2}, {3}, {4}, {5}, {6}, {7}},
         {{}, {}, {1, 2, 3}, {}, {}, {4, 5, 6}, {}}},
        {"block window frames of two",
         false,
         false,
         2,
         2,
         {{1, 2}, {3, 4}, {5, 6}},
         {{}, {1, 2, 3, 4}, {}}},
    };
    for (const KernelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filled with -1 so that the zero rows of the first windows must come from the init call
        // and not from memory that happened to be zero. The kernel works in this buffer, so it has
        // to live as long as the state.
        std::vector<float> buffer(c.size * c.n, -1.0f);
        SlidingWindowState sliding;
        BlockWindowState block;
        if (c.sliding)
            sliding_window_init(&sliding, c.size, c.n, buffer.data(), c.waitFull);
        else
            block_window_init(&block, c.size, c.n, buffer.data());
        for (std::size_t i = 0; i < c.frames.size(); ++i)
        {
            SCOPED_TRACE("frame " + std::to_string(i));
            // A new output per frame, again filled with -1, so the window of an earlier frame
            // cannot pass for this one.
            std::vector<float> output(c.size * c.n, -1.0f);
            // Neither 0 nor 1, so the check below fails unless the kernel writes the flag on both
            // outcomes.
            std::uint8_t ready = 7;
            const std::uint8_t status =
                c.sliding
                    ? sliding_window_update(&sliding, c.frames[i].data(), c.n, output.data(),
                                            &ready)
                    : block_window_update(&block, c.frames[i].data(), c.n, output.data(), &ready);
            // A window that is not ready yet is no error: the status is 0 for every frame, and the
            // flag alone tells whether the output can be used.
            EXPECT_EQ(status, 0);
            EXPECT_EQ(ready, c.outputs[i].empty() ? 0 : 1);
            // The output is compared only when ready; for the other frames nothing is claimed
            // about its content.
            if (!c.outputs[i].empty())
            {
                EXPECT_EQ(output, c.outputs[i]);
            }
        }
    }
}

// Initialising a state again over a used buffer must forget the earlier frames. If the 2 were
// kept, the last update would give 2 1 instead of 0 1.
TEST(WindowKernelsTest, InitEmptiesTheWindow)
{
    std::vector<float> buffer(2);
    std::vector<float> output(2);
    std::uint8_t ready = 0;
    SlidingWindowState state;
    sliding_window_init(&state, 2, 1, buffer.data(), false);
    // Named variables because the update takes the frame by pointer, here to a single float.
    const float one = 1.0f;
    const float two = 2.0f;
    sliding_window_update(&state, &one, 1, output.data(), &ready);
    sliding_window_update(&state, &two, 1, output.data(), &ready);
    sliding_window_init(&state, 2, 1, buffer.data(), false);
    sliding_window_update(&state, &one, 1, output.data(), &ready);
    EXPECT_EQ(output, (std::vector<float>{0, 1}));
}

TEST(EmbeddableWindowTest, PassTable)
{
    // Any value is flattened row by row into one window row, so a 2 x 2 value and a 1 x 4 value
    // fit the same window. A value with another element count starts a new window and is its first
    // row: after 1, the rows 2 3 and 4 5 fill a block window of 2. A reset works the same way,
    // since the value arriving with it is kept: 2 comes with the reset and 3 completes the window
    // 2 3.
    const std::vector<WindowCase> cases{
        {"sliding, zero rows on top",
         "BlockSlidingWindow",
         {{"windowSize", "3"}},
         {{"", row({1}), 1.0, column({0, 0, 1})},
          {"", row({2}), 1.0, column({0, 1, 2})},
          {"", row({3}), 1.0, column({1, 2, 3})},
          {"", row({4}), 1.0, column({2, 3, 4})},
          {"", nullopt, 1.0, nullopt}}},
        {"sliding, waiting for a full window",
         "BlockSlidingWindow",
         {{"windowSize", "3"}, {"waitFull", "1"}},
         {{"", row({1}), 1.0, nullopt},
          {"", row({2}), 1.0, nullopt},
          {"", row({3}), 1.0, column({1, 2, 3})},
          {"", row({4}), 1.0, column({2, 3, 4})}}},
        {"block windows",
         "BlockWindow",
         {{"windowSize", "3"}},
         {{"", row({1}), 1.0, nullopt},
          {"", row({2}), 1.0, nullopt},
          {"", row({3}), 1.0, column({1, 2, 3})},
          {"", row({4}), 1.0, nullopt},
          {"", row({5}), 1.0, nullopt},
          {"", row({6}), 1.0, column({4, 5, 6})},
          {"", row({7}), 1.0, nullopt}}},
        {"a 2 x 2 value is one row of 4",
         "BlockSlidingWindow",
         {{"windowSize", "2"}},
         {{"", matrix(2, 2, {1, 2, 3, 4}), 1.0, matrix(2, 4, {0, 0, 0, 0, 1, 2, 3, 4})},
          {"", matrix(1, 4, {5, 6, 7, 8}), 1.0, matrix(2, 4, {1, 2, 3, 4, 5, 6, 7, 8})}}},
        {"a new element count empties the window",
         "BlockSlidingWindow",
         {{"windowSize", "3"}},
         {{"", row({1, 2, 3}), 1.0, matrix(3, 3, {0, 0, 0, 0, 0, 0, 1, 2, 3})},
          {"", row({4, 5, 6, 7}), 1.0, matrix(3, 4, {0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6, 7})}}},
        {"a new element count empties a block window",
         "BlockWindow",
         {{"windowSize", "2"}},
         {{"", row({1}), 1.0, nullopt},
          {"", row({2, 3}), 1.0, nullopt},
          {"", row({4, 5}), 1.0, matrix(2, 2, {2, 3, 4, 5})}}},
        {"reset empties the sliding window",
         "BlockSlidingWindow",
         {{"windowSize", "2"}},
         {{"", row({1}), 1.0, column({0, 1})}, {"reset", row({2}), 1.0, column({0, 2})}}},
        {"reset empties the block window",
         "BlockWindow",
         {{"windowSize", "2"}},
         {{"", row({1}), 1.0, nullopt},
          {"reset", row({2}), 1.0, nullopt},
          {"", row({3}), 1.0, column({2, 3})}}},
        {"a window of one sends every value",
         "BlockSlidingWindow",
         {{"windowSize", "1"}},
         {{"", row({1, 2}), 1.0, row({1, 2})}, {"", row({3, 4}), 1.0, row({3, 4})}}},
        {"empty values are ignored",
         "BlockSlidingWindow",
         {{"windowSize", "2"}},
         {{"", empty(0, 3), 1.0, nullopt}, {"", row({1}), 1.0, column({0, 1})}}},
    };
    runCases(EmbeddableFile, cases, "input", "window", true);
}

// Assigning a property, even its current value, starts the window again.
TEST(EmbeddableWindowTest, AssignmentsEmptyTheWindow)
{
    // Both entries repeat the value the block already has at that point, so the emptied window is
    // due to the assignment itself and not to a change.
    const Properties assignments{{"windowSize", "2"}, {"waitFull", "0"}};
    BlockTest::BlockHarness harness(EmbeddableFile);
    for (const auto& assignment : assignments)
    {
        SCOPED_TRACE(assignment.first);
        BlockTest::TestedBlock& block = harness.create("BlockSlidingWindow");
        block.set("windowSize", "2");
        // Leaves a 1 in the window. If the assignment below did not empty it, the next result
        // would be 1 2 instead of 0 2.
        runSteps(harness, block, "input", "window", {{"", row({1}), 1.0, column({0, 1})}}, true);
        block.set(assignment.first, assignment.second);
        runSteps(harness, block, "input", "window", {{"", row({2}), 1.0, column({0, 2})}}, true);
        // A real change of size also starts over, now with three rows: two of zeros and the new
        // value.
        block.set("windowSize", "3");
        runSteps(harness, block, "input", "window", {{"", row({3}), 1.0, column({0, 0, 3})}}, true);
        harness.destroy(block);
    }
}

TEST(EmbeddableWindowTest, SizeOutsideTheRangeIsRefused)
{
    BlockTest::BlockHarness harness(EmbeddableFile);
    // Both block types share the default of 16 and the range 1 to 1000.
    for (const char* type : {"BlockSlidingWindow", "BlockWindow"})
    {
        SCOPED_TRACE(type);
        BlockTest::TestedBlock& block = harness.create(type);
        EXPECT_EQ(block.get("windowSize"), "16");
        BlockTest::expectFailure([&] { block.set("windowSize", "0"); }, "Out of range",
                                 "0 does not fit in [1;1000], (step : 1)");
        BlockTest::expectFailure([&] { block.set("windowSize", "1001"); }, "Out of range",
                                 "1001 does not fit in [1;1000], (step : 1)");
        // After two refusals the property still reads as its default, so a refused size is not
        // stored.
        EXPECT_EQ(block.get("windowSize"), "16");
        harness.destroy(block);
    }
}

// Values pass through float storage, so a double comes back rounded. 0.1 returns as
// 0.10000000149011612, the nearest float widened to double, and the comparison is exact on
// purpose.
TEST(EmbeddableWindowTest, SendsTheNearestFloat)
{
    BlockTest::BlockHarness harness(EmbeddableFile);
    BlockTest::TestedBlock& block = harness.create("BlockSlidingWindow");
    // A window of one sends the value in the same pass, without zero rows around it.
    block.set("windowSize", "1");
    block.feed("input", row({0.1}), 1.0);
    harness.pass();
    // Ends the test here when nothing was sent, before the next line dereferences the output.
    ASSERT_TRUE(block.output("window"));
    EXPECT_EQ(block.output("window")->value(0, 0), 0.10000000149011612);
}

// Only an assignment, a reset or a new element count empties the window in these tests; running
// the flow does not. The 3 fed after the stop still finds 1 and 2 above it.
TEST(EmbeddableWindowTest, WindowSurvivesStopAndStart)
{
    BlockTest::BlockHarness harness(EmbeddableFile);
    BlockTest::TestedBlock& block = harness.create("BlockSlidingWindow");
    block.set("windowSize", "3");
    runSteps(harness, block, "input", "window",
             {{"", row({1}), 1.0, column({0, 0, 1})}, {"", row({2}), 1.0, column({0, 1, 2})}},
             true);
    harness.getFlow().start();
    harness.getFlow().stop();
    runSteps(harness, block, "input", "window", {{"", row({3}), 1.0, column({1, 2, 3})}}, true);
}

// Counts 1, 2, 3, ... into the window, one value per pass.
class Counter : public Weft::Core::Filter
{
public:
    explicit Counter(const std::string& name) : Filter(name, true), out("out", this) {}
    const char* getType() const override { return "Counter"; }
    void processData() override
    {
        // The value is written before flush, which sends it. The count rises first, so the first
        // value is 1 and 0 is left to mean an unfilled row.
        out.data() = row({++_count});
        // The count doubles as the time, so each value also has a later time than the one before.
        out.flush(_count);
    }

    Weft::Core::OutputPin<CvxMatrixXd> out;

private:
    // Touched by processData alone, so it needs no lock. Whole numbers pass through the block's
    // float storage exactly up to 16777216, far more than the steps between neighbours need here.
    double _count = 0.0;
};

// Keeps every window it receives.
class Collector : public Weft::Core::Filter
{
public:
    explicit Collector(const std::string& name) : Filter(name, true), in("in", this) {}
    const char* getType() const override { return "Collector"; }
    void processData() override
    {
        // Without a new window there is nothing to store. Leaving here keeps an old window from
        // being recorded twice and avoids taking the lock.
        if (!in.updateData())
            return;
        std::lock_guard<std::mutex> lock(mutex);
        windows.push_back(in.data(true));
    }

    Weft::Core::InputPin<CvxMatrixXd> in;
    // Guards windows, which the flow's thread appends to while the test thread asks for the size.
    std::mutex mutex;
    std::vector<CvxMatrixXd> windows;
};

// Every window sent while another thread keeps changing the size is whole:
// zero rows on top, then consecutive counts.
TEST(EmbeddableWindowTest, SizeChangedFromAnotherThreadWhileRunning)
{
    // Declared before the harness, so both filters outlive the flow they are placed in.
    Counter counter("counter");
    Collector collector("collector");
    BlockTest::BlockHarness harness(EmbeddableFile);
    Weft::Core::FilterManager& flow = harness.getFlowManager().createFilterManager("running");
    flow.setMinPeriod(1);
    flow.injectFilter(counter);
    flow.injectFilter(collector);
    Weft::Core::Filter& block =
        flow.createFilter("window", "BlockSlidingWindow", "TypeArrayEmbeddable", "1.3.4",
                          Weft::Core::FactoryResolver::Exact);
    // The chain is counter, window block, collector. It is complete before the flow starts, so the
    // first count already reaches the window.
    counter.out.addTarget(block.getInputPin("input"));
    block.getOutputPin("window").addTarget(collector.in);
    // Has to come before the start: the default of 16 would let windows with 16 rows through, and
    // the checks below accept 3 or 5.
    block.getProperty("windowSize").deSerialize("3");
    flow.start();
    std::thread sizer(
        [&]
        {
            // Alternates 5 and 3 with a short pause, so that some passes run between two changes
            // and windows of both sizes can be sent. The last assignment, at i = 199, sets 3.
            for (int i = 0; i < 200; ++i)
            {
                block.getProperty("windowSize").deSerialize(i % 2 ? "3" : "5");
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    sizer.join();
    // Generous for a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Takes the lock for each look at the size and releases it while the test sleeps, so the
    // collector is not held up.
    auto received = [&]
    {
        std::lock_guard<std::mutex> lock(collector.mutex);
        return collector.windows.size();
    };
    // Waits for enough windows or for the deadline, so a block that stopped sending ends in a
    // failed check and not in an endless test.
    while (received() < 20 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Stop comes first, so the filters are not taken out of a running flow and the windows can
    // then be read without the lock.
    flow.stop();
    flow.extractFilter(counter);
    flow.extractFilter(collector);

    // Without a minimum, the loop below would pass with no windows at all.
    ASSERT_GE(collector.windows.size(), 20u);
    for (const CvxMatrixXd& window : collector.windows)
    {
        ASSERT_EQ(window.cols(), 1);
        ASSERT_TRUE(window.rows() == 3 || window.rows() == 5) << window.rows();
        // k becomes the first row that holds a count. For 0 0 7 it is 2 and there is no pair to
        // compare; for 0 7 8 it is 1 and 8 is checked against 7.
        Eigen::Index k = 0;
        while (k < window.rows() && window(k, 0) == 0.0)
            ++k;
        // A window is sent because a value arrived, so at least its last row must hold a count; a
        // window of zeros is an error.
        ASSERT_LT(k, window.rows());
        // Each later row must be one more than the row above. A zero after a count, a repeated row
        // or rows taken from two different windows breaks this.
        for (Eigen::Index j = k + 1; j < window.rows(); ++j)
            EXPECT_EQ(window(j, 0), window(j - 1, 0) + 1.0);
    }
}

} // namespace
