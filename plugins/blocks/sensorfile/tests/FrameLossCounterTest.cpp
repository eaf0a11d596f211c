// The frame-loss ratio of a wrapping frame counter.
#include "Weft/Blocks/SensorFile/FrameLossCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Feeds counter sequences to a counter whose highest value is 65535 and checks the loss ratio
// after each update. A new ratio appears only once at least 200 steps have gathered; until then
// the previous one stands. With 0, 100, 200 the window holds 200 steps and 2 arrivals, so 198 of
// 200 were lost.
TEST(FrameLossCounterTest, TheRatioOfAWindowOfAtLeast200Steps)
{
    struct LossCase
    {
        std::string name;
        std::vector<std::uint32_t> counters;
        std::vector<double> ratios;
    };
    const std::vector<LossCase> cases = {
        // The first counter only starts the count.
        {"starting at 1000", {1000, 1001, 1002}, {0, 0, 0}},
        {"a gap", {0, 100, 200}, {0, 0, 198.0 / 200}},
        {"a repeat is no step", {0, 0, 150, 150, 200}, {0, 0, 0, 0, 198.0 / 200}},
        // 65535 to 0 is one step.
        {"wrap", {65500, 65535, 0, 164}, {0, 0, 0, 197.0 / 200}},
        {"the window starts again", {0, 200, 300, 401}, {0, 199.0 / 200, 199.0 / 200, 199.0 / 201}},
    };
    for (const LossCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Weft::Blocks::FrameLossCounter counter(65535);
        for (std::size_t i = 0; i < c.counters.size(); ++i)
        {
            counter.update(c.counters[i]);
            EXPECT_DOUBLE_EQ(counter.getLossRatio(), c.ratios[i]) << "update " << i + 1;
        }
        // The reset must forget the last count as well: 5000 then only starts the count, and 5200
        // closes a window of 200 steps with one arrival.
        counter.reset();
        EXPECT_EQ(counter.getLossRatio(), 0.0);
        counter.update(5000);
        counter.update(5200);
        EXPECT_DOUBLE_EQ(counter.getLossRatio(), 199.0 / 200);
    }
}
