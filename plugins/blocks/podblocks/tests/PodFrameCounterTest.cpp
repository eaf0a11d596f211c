/*
 * Feeds raw frame counters to a PodFrameCounter and checks what it derives from them: a growing
 * frame number, a loss ratio and an elapsed time. Its two arguments are the highest counter value,
 * after which counting goes back to 0, and the frame rate. The first frame after construction or
 * reset is a starting point and is not used, so tests spend one update on it before they count.
 * The elapsed-time test runs on a simulated clock, as long gaps are measured by time and not by
 * frames.
 */
#include "Weft/Blocks/PodBlocks/PodFrameCounter.h"

#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <vector>

using Weft::Blocks::PodBlocks::PodFrameCounter;

namespace
{

// One call of update: the counter value passed in, whether it must be used, and the frame number
// expected afterwards.
struct Step
{
    int frame;
    bool used;
    long long frameNumber;
};

} // namespace

TEST(PodFrameCounterTest, FrameNumbersGrowAcrossWraps)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the first frame is not used", {{500, false, 0}, {501, true, 501}}},
        {"a jump", {{10, false, 0}, {11, true, 11}, {13, true, 13}}},
        {"a wrap counts on",
         {{65533, false, 0},
          {65534, true, 65534},
          {65535, true, 65535},
          {0, true, 65536},
          {1, true, 65537}}},
        {"a repeat changes nothing", {{7, false, 0}, {8, true, 8}, {8, false, 8}, {9, true, 9}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // With a rate of 0 frames cannot be turned into time, so elapsed() stays 0 however many
        // are counted.
        PodFrameCounter counter(65535, 0);
        for (const Step& step : c.steps)
        {
            SCOPED_TRACE(step.frame);
            EXPECT_EQ(counter.update(step.frame), step.used);
            EXPECT_EQ(counter.frameNumber(), step.frameNumber);
        }
        EXPECT_EQ(counter.elapsed(), 0.0);
    }
}

TEST(PodFrameCounterTest, ResetStartsOverWithTheFirstFrameUnused)
{
    PodFrameCounter counter(65535, 0);
    for (int frame : {65534, 65535, 0, 1})
        counter.update(frame);
    EXPECT_EQ(counter.frameNumber(), 65537);
    counter.reset();
    EXPECT_EQ(counter.frameNumber(), 0);
    EXPECT_FALSE(counter.update(40));
    // The unused frame 40 leaves no trace in the results; the next used one, 42, becomes the frame
    // number as it stands.
    EXPECT_EQ(counter.last(), 0);
    EXPECT_TRUE(counter.update(42));
    EXPECT_EQ(counter.frameNumber(), 42);
}

TEST(PodFrameCounterTest, LossRatioIsComputedEvery200Numbers)
{
    PodFrameCounter counter(65535, 0);
    counter.update(0); // not used: counting starts from 0
    // These make 199 numbers, one short of the 200 at which a ratio is computed.
    for (int frame = 1; frame <= 199; ++frame)
        counter.update(frame);
    EXPECT_EQ(counter.lossRatio(), 0.0);
    // The step from 199 to 202 skips 200 and 201. It takes the count from 199 past 200 to 202, so
    // the ratio covers all 202.
    counter.update(202); // 2 lost: 202 numbers counted
    EXPECT_DOUBLE_EQ(counter.lossRatio(), 2.0 / 202.0);
    // The counts start again: the ratio stays until 200 more are in.
    for (int frame = 203; frame <= 400; ++frame)
        counter.update(frame);
    EXPECT_DOUBLE_EQ(counter.lossRatio(), 2.0 / 202.0);
    // 203 to 400 gave 198 numbers. This step adds two, with 401 lost, and so reaches exactly 200.
    counter.update(402);
    EXPECT_DOUBLE_EQ(counter.lossRatio(), 1.0 / 200.0);
}

TEST(PodFrameCounterTest, ElapsedTimeTrustsFrameNumbersUntilTheGapMayHideAWrap)
{
    // max 99 at 100 frames per second: one counter period is 1 s.
    struct Case
    {
        const char* name;
        long gapMs;
        int frame;
        double added;
    };
    // A trusted step counts as frames: 5 at 100 per second is 0.05 s. After 1000 ms a step of 20
    // still counts as 0.20 s, but 30 could follow a whole period, so the clock's 1.0 s is taken.
    const Case cases[] = {
        {"a short gap counts the frames", 50, 5, 0.05},
        {"just under 0.9 periods", 899, 5, 0.05},
        {"under 1.1 periods with a small step", 1000, 20, 0.20},
        {"under 1.1 periods with a large step", 1000, 30, 1.0},
        {"a long gap counts the clock", 2500, 5, 2.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Must exist before the counter gets its first frame, so that both ends of the gap are
        // read from the simulated clock.
        DeviceIOTest::SimulatedTime time;
        PodFrameCounter counter(99, 100.0);
        counter.update(0);
        time.advance(c.gapMs);
        ASSERT_TRUE(counter.update(c.frame));
        EXPECT_NEAR(counter.elapsed(), c.added, 1e-9);
    }
}
