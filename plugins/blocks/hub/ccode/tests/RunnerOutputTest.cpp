// What user C prints, on its way to the log: whole lines within the rate,
// long lines in pieces, and what the rate leaves out counted and said once.
#include "RunnerOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Hub::RunnerOutput;
using Clock = RunnerOutput::Clock;

namespace
{

struct Forwarded
{
    std::vector<std::string> lines;
    std::vector<std::string> dropped;
    RunnerOutput::Sink sink()
    {
        return [this](const std::string& line, bool drop)
        { (drop ? dropped : lines).push_back(line); };
    }
};

} // namespace

TEST(RunnerOutputTest, LinesGoThroughWholeAndUnfinishedOnesAtTheEnd)
{
    Forwarded seen;
    RunnerOutput output(seen.sink());
    const Clock::time_point now = Clock::now();
    const std::string text = "one\ntw";
    output.take(text.data(), text.size(), now);
    output.take("o\n\nthree", 8, now);
    EXPECT_EQ((std::vector<std::string>{"one", "two", ""}), seen.lines);
    output.finish(now);
    EXPECT_EQ("three", seen.lines.back());
    EXPECT_TRUE(seen.dropped.empty());

    // A long line comes in pieces of the longest a line may be.
    const std::string longLine(RunnerOutput::MaxLineLength * 2 + 5, 'x');
    output.take(longLine.data(), longLine.size(), now);
    output.finish(now);
    ASSERT_EQ(7u, seen.lines.size());
    EXPECT_EQ(std::string(RunnerOutput::MaxLineLength, 'x'), seen.lines[4]);
    EXPECT_EQ(std::string(5, 'x'), seen.lines[6]);
}

TEST(RunnerOutputTest, TheRateBoundsWhatGoesThroughAndTheRestIsCountedOnce)
{
    Forwarded seen;
    RunnerOutput output(seen.sink());
    const Clock::time_point start = Clock::now();
    // 100-byte lines (with their ends): the burst, then nothing until time passes.
    const std::string line = std::string(99, 'p') + "\n";
    const std::size_t burstLines = RunnerOutput::BurstBytes / line.size();
    for (std::size_t i = 0; i < burstLines + 50; ++i)
        output.take(line.data(), line.size(), start);
    EXPECT_EQ(burstLines, seen.lines.size());
    EXPECT_EQ(50u * line.size(), output.getDroppedBytes());

    // A second later, a second's worth goes through; the flood goes on, so
    // nothing is said yet.
    const Clock::time_point later = start + std::chrono::seconds(1);
    for (std::size_t i = 0; i < 100; ++i)
        output.take(line.data(), line.size(), later);
    const std::size_t refilled =
        (RunnerOutput::BurstBytes % line.size() + RunnerOutput::BytesPerSecond) / line.size();
    EXPECT_EQ(burstLines + refilled, seen.lines.size());
    EXPECT_TRUE(seen.dropped.empty());

    // At its end, one line for all of it; then nothing more to say.
    output.finish(later);
    const std::size_t lost = (50 + 100 - refilled) * line.size();
    ASSERT_EQ(1u, seen.dropped.size());
    EXPECT_EQ("C code printed too much: " + std::to_string(lost) + " bytes of its output dropped",
              seen.dropped[0]);
    output.finish(later);
    EXPECT_EQ(1u, seen.dropped.size());

    // A flood that ends is said once the allowance is full again, and long
    // idle time refills no more than the burst.
    for (std::size_t i = 0; i < burstLines + 10; ++i)
        output.take(line.data(), line.size(), later);
    const Clock::time_point idle = later + std::chrono::hours(1);
    for (std::size_t i = 0; i < burstLines + 1; ++i)
        output.take(line.data(), line.size(), idle);
    ASSERT_EQ(2u, seen.dropped.size());
    EXPECT_EQ("C code printed too much: " + std::to_string((burstLines + 10) * line.size()) +
                  " bytes of its output dropped",
              seen.dropped[1]);
    EXPECT_EQ(burstLines + refilled + burstLines, seen.lines.size());
    EXPECT_EQ(lost + (burstLines + 11) * line.size(), output.getDroppedBytes());
}
