// Custom sensor flows of the real embeddable blocks run back to back: one
// recorded input stream through the desktop flow and through the generated C,
// compiled for the host and for emulated Cortex-M cores. Whether each event is
// answered must match, and the values as the output format allows.
#include "Bench/Testing/EmbeddableFlow.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"

#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

using Testing::EmbeddableFlow;
using Testing::Values;

FilterElement* value(EmbeddableFlow& f, const QString& name, const char* matrix)
{
    FilterElement* block = f.add(name, "BlockValue");
    block->setProperty("value", matrix);
    return block;
}

FilterElement* slice(EmbeddableFlow& f, const QString& name, const char* type, int index, int count)
{
    FilterElement* block = f.add(name, type);
    block->setProperty("index", std::to_string(index));
    block->setProperty("count", std::to_string(count));
    return block;
}

// A one-element comparison of element index of from's data with 0.
FilterElement* positive(EmbeddableFlow& f, FilterElement* from, FilterElement* zero, int index,
                        const QString& name)
{
    FilterElement* element = slice(f, "X" + name, "BlockColSlice", index, 1);
    EmbeddableFlow::link(from, "data", element, "in");
    FilterElement* test = f.add("P" + name, "BlockGreater");
    EmbeddableFlow::link(element, "out", test, "a");
    EmbeddableFlow::link(zero, "data", test, "b");
    return test;
}

// (in * gain) + offset, gains per axis.
void gainAndOffset(EmbeddableFlow& f)
{
    FilterElement* gain = f.add("Gain", "BlockMult");
    EmbeddableFlow::link(f.in, "data", gain, "a");
    EmbeddableFlow::link(value(f, "G", "1 3 0.1 2 -1.5"), "data", gain, "b");
    FilterElement* offset = f.add("Offset", "BlockAdd");
    EmbeddableFlow::link(gain, "out", offset, "a");
    EmbeddableFlow::link(value(f, "O", "1 1 -1"), "data", offset, "b");
    f.output(offset, "out");
}

// Join of the first input's Switch (x0 > 0 ? in : 10 in) when its x1 > 0,
// and the second input when its x0 > 0.
void gates(EmbeddableFlow& f)
{
    FilterElement* zero = value(f, "Z", "1 1 0");
    FilterElement* tenfold = f.add("Tenfold", "BlockMult");
    EmbeddableFlow::link(f.in, "data", tenfold, "a");
    EmbeddableFlow::link(value(f, "Ten", "1 1 10"), "data", tenfold, "b");
    FilterElement* choice = f.add("S", "BlockSwitch");
    EmbeddableFlow::link(positive(f, f.in, zero, 0, "0"), "out", choice, "cond");
    EmbeddableFlow::link(f.in, "data", choice, "true");
    EmbeddableFlow::link(tenfold, "out", choice, "false");
    FilterElement* first = f.add("I1", "BlockIf");
    EmbeddableFlow::link(positive(f, f.in, zero, 1, "1"), "out", first, "cond");
    EmbeddableFlow::link(choice, "data", first, "data");
    FilterElement* other = f.secondInput();
    FilterElement* second = f.add("I2", "BlockIf");
    EmbeddableFlow::link(positive(f, other, zero, 0, "2"), "out", second, "cond");
    EmbeddableFlow::link(other, "data", second, "data");
    FilterElement* join = f.add("J", "BlockJoin");
    EmbeddableFlow::link(first, "data", join, "data#0");
    EmbeddableFlow::link(second, "data", join, "data#1");
    f.output(join, "data");
}

// [sum of x0 so far, x0 of the event before], the second forgotten when
// x2 > 0. The loop has no reset: a reset desktop Feedback still passes on the
// loop's new value in the same pass, where the generated code restarts from
// "initial".
void memories(EmbeddableFlow& f)
{
    FilterElement* zero = value(f, "Z", "1 1 0");
    FilterElement* reset = positive(f, f.in, zero, 2, "2");
    FilterElement* x0 = slice(f, "X", "BlockColSlice", 0, 1);
    EmbeddableFlow::link(f.in, "data", x0, "in");
    FilterElement* loop = f.add("F", "BlockFeedback");
    loop->setProperty("initial", "1 1 0");
    FilterElement* sum = f.add("Sum", "BlockAdd");
    EmbeddableFlow::link(loop, "data", sum, "a");
    EmbeddableFlow::link(x0, "out", sum, "b");
    EmbeddableFlow::link(sum, "out", loop, "data");
    FilterElement* delay = f.add("D", "BlockDelay");
    EmbeddableFlow::link(x0, "out", delay, "data");
    FilterElement* again = f.add("R", "BlockReemit");
    EmbeddableFlow::link(delay, "data", again, "data");
    for (FilterElement* memory : {delay, again})
        EmbeddableFlow::link(reset, "out", memory, "reset");
    FilterElement* both = f.add("H", "BlockHConcat");
    EmbeddableFlow::link(sum, "out", both, "data1");
    EmbeddableFlow::link(again, "data", both, "data2");
    f.output(both, "data");
}

// The second row of the input as 2 x 3, then its first two elements.
void shapes(EmbeddableFlow& f)
{
    FilterElement* reshape = f.add("Shape", "BlockReshape");
    reshape->setProperty("rows", "2");
    reshape->setProperty("cols", "3");
    EmbeddableFlow::link(f.in, "data", reshape, "data");
    FilterElement* row = slice(f, "Row", "BlockRowSlice", 1, 1);
    EmbeddableFlow::link(reshape, "data", row, "in");
    FilterElement* head = slice(f, "Head", "BlockColSlice", 0, 2);
    EmbeddableFlow::link(f.in, "data", head, "in");
    FilterElement* both = f.add("H", "BlockHConcat");
    EmbeddableFlow::link(row, "out", both, "data1");
    EmbeddableFlow::link(head, "out", both, "data2");
    f.output(both, "data");
}

// Events of the first input.
std::vector<Testing::Event> first(const std::vector<Values>& values)
{
    std::vector<Testing::Event> events;
    for (const Values& v : values)
        events.push_back({0, v});
    return events;
}

TEST(BackToBackTest, DesktopAndGeneratedCodeAgree)
{
    const auto axes = first({{100, -200, 300}, {-7, 5, 1}, {0, 0, 0}, {31, -9, -1}});
    const std::vector<Testing::Event> signs = {{0, {1, 1, 1}},  {1, {5, 6, 7}},  {0, {-1, 2, 3}},
                                               {1, {-1, 0, 0}}, {0, {2, -1, 0}}, {1, {3, 2, 1}},
                                               {0, {0, 4, -2}}, {0, {-1, -1, 5}}};
    const auto resets = first(
        {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {8, 0, 1}, {3, 0, 0}, {5, 0, -1}, {0, 0, 2}, {6, 0, 0}});
    const struct
    {
        const char* name;
        const char* sensorFormat;
        const char* outputFormat;
        std::function<void(EmbeddableFlow&)> build;
        std::vector<Testing::Event> events;
    } cases[] = {
        {"gain and offset, float", "s16@3", "f@3", gainAndOffset, axes},
        {"gain and offset, int16", "s16@3", "s16@3", gainAndOffset, axes},
        {"gain and offset, Q16", "s16@3", "s32q16@3", gainAndOffset, axes},
        {"if, switch and join on two inputs", "f@3", "f@3", gates, signs},
        {"feedback, delay and reemit with reset", "f@3", "f@2", memories, resets},
        {"reshape, row slice and concatenation", "f@6", "f@5", shapes,
         first({{1, 2, 3, 4, 5, 6}, {-1.25, 0.5, 7, 1e3, -2e-3, 3.5}})},
    };
    const bool m4 = Testing::hasCortexMTools();
    if (!m4 && Testing::cortexMToolsRequired())
        FAIL() << "arm-none-eabi-gcc or qemu-system-arm missing";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EmbeddableFlow f(c.sensorFormat, c.outputFormat);
        c.build(f);
        ASSERT_EQ(f.generate(), "");
        const Testing::Answers desktop = f.runDesktop(c.events);
        ASSERT_EQ(desktop.size(), c.events.size());
        const Testing::ProcessResult host = f.runOnHost(c.events);
        ASSERT_EQ(host.status, 0) << host.output;
        EXPECT_TRUE(Testing::agree(c.outputFormat, desktop, f.decode(host.output))) << host.output;
        if (!m4)
            continue;
        for (const Testing::CortexMBoard& board : Testing::cortexMBoards())
        {
            const Testing::ProcessResult run = f.runOnCortexM(board, c.events);
            EXPECT_EQ(run.status, 0) << board.name << ": " << run.output;
            EXPECT_EQ(run.output, host.output) << board.name;
        }
    }
    if (!m4)
        GTEST_SKIP() << "host runs only: arm-none-eabi-gcc or qemu-system-arm missing";
}

} // namespace
} // namespace Bench
