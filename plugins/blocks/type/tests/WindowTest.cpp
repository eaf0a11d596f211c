// The window blocks, as tables of property settings and passes.
#include "TypeArrayTestSupport.h"

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using std::nullopt;

// Pin names shared by FilterSlidingWindow and FilterWindow; the lockable block has "in" and "out"
// instead.
const char* const In = "array";
const char* const Out = "window";

std::vector<WindowCase> slidingCases()
{
    // The output has windowSize rows with the newest at the bottom, and rows not yet received are
    // zeros unless waitFull holds the output back. When one value brings more rows than fit, its
    // last ones stay: 7, 8, 9, 10 in a window of three leaves 8, 9, 10. A pass without input sends
    // nothing. A command runs before the value of its step is fed, so the 3 fed along with "reset"
    // is already the first row of the new window.
    return {
        {"fills with zero rows on top",
         "FilterSlidingWindow",
         {{"windowSize", "3"}},
         {{"", row({1}), 1.0, column({0, 0, 1})},
          {"", row({2}), 2.0, column({0, 1, 2})},
          {"", row({3}), 3.0, column({1, 2, 3})},
          {"", row({4}), 4.0, column({2, 3, 4})},
          {"", nullopt, 0.0, nullopt}}},
        {"waits for a full window",
         "FilterSlidingWindow",
         {{"windowSize", "3"}, {"waitFull", "1"}},
         {{"", row({1}), 1.0, nullopt},
          {"", row({2}), 2.0, nullopt},
          {"", row({3}), 3.0, column({1, 2, 3})},
          {"", row({4}), 4.0, column({2, 3, 4})}}},
        {"several rows enter in one pass, the newest kept",
         "FilterSlidingWindow",
         {{"windowSize", "3"}},
         {{"", row({1}), 1.0, column({0, 0, 1})},
          {"", column({5, 6}), 2.0, column({1, 5, 6})},
          {"", column({7, 8, 9, 10}), 3.0, column({8, 9, 10})},
          {"", column({11, 12, 13}), 4.0, column({11, 12, 13})}}},
        {"a new column count restarts the window",
         "FilterSlidingWindow",
         {{"windowSize", "3"}},
         {{"", row({1, 2}), 1.0, matrix(3, 2, {0, 0, 0, 0, 1, 2})},
          {"", row({3, 4}), 2.0, matrix(3, 2, {0, 0, 1, 2, 3, 4})},
          {"", row({5, 6, 7}), 3.0, matrix(3, 3, {0, 0, 0, 0, 0, 0, 5, 6, 7})}}},
        {"reset restarts the window and the wait",
         "FilterSlidingWindow",
         {{"windowSize", "2"}, {"waitFull", "1"}},
         {{"", row({1}), 1.0, nullopt},
          {"", row({2}), 2.0, column({1, 2})},
          {"reset", row({3}), 3.0, nullopt},
          {"", row({4}), 4.0, column({3, 4})}}},
    };
}

std::vector<WindowCase> windowCases()
{
    // A window is sent once, with the time of the row that completes it, and the next one starts
    // empty: 1, 2, 3 and then 4, 5, 6, with no overlap. A value of two rows is ignored without
    // disturbing the row already collected, whereas a new row length throws that row away and
    // counts as the first of the new window. A value without rows is not ignored: 0 x 3 followed
    // by 1 x 0 completes a window of two rows and no columns.
    return {
        {"non-overlapping windows",
         "FilterWindow",
         {{"windowSize", "3"}},
         {{"", row({1}), 1.0, nullopt},
          {"", row({2}), 2.0, nullopt},
          {"", row({3}), 3.0, column({1, 2, 3})},
          {"", row({4}), 4.0, nullopt},
          {"", row({5}), 5.0, nullopt},
          {"", row({6}), 6.0, column({4, 5, 6})},
          {"", row({7}), 7.0, nullopt}}},
        {"a value of several rows is dropped",
         "FilterWindow",
         {{"windowSize", "2"}},
         {{"", row({1, 2, 3}), 1.0, nullopt},
          {"", matrix(2, 3, {9, 9, 9, 9, 9, 9}), 2.0, nullopt},
          {"", row({4, 5, 6}), 3.0, matrix(2, 3, {1, 2, 3, 4, 5, 6})}}},
        {"a new row length discards the partial window",
         "FilterWindow",
         {{"windowSize", "2"}},
         {{"", row({1, 2}), 1.0, nullopt},
          {"", row({3, 4, 5}), 2.0, nullopt},
          {"", row({6, 7, 8}), 3.0, matrix(2, 3, {3, 4, 5, 6, 7, 8})}}},
        {"reset starts a new window",
         "FilterWindow",
         {{"windowSize", "3"}},
         {{"", row({1}), 1.0, nullopt},
          {"", row({2}), 2.0, nullopt},
          {"reset", row({3}), 3.0, nullopt},
          {"", row({4}), 4.0, nullopt},
          {"", row({5}), 5.0, column({3, 4, 5})}}},
        {"a window of one sends every value",
         "FilterWindow",
         {{"windowSize", "1"}},
         {{"", row({1, 2}), 1.0, row({1, 2})}, {"", row({3, 4}), 2.0, row({3, 4})}}},
        {"empty values make an empty row",
         "FilterWindow",
         {{"windowSize", "2"}},
         {{"", empty(0, 3), 1.0, nullopt}, {"", empty(1, 0), 2.0, empty(2, 0)}}},
    };
}

TEST(SlidingWindowTest, Table)
{
    runCases(InternalFile, slidingCases(), In, Out);
}

TEST(WindowTest, Table)
{
    runCases(InternalFile, windowCases(), In, Out);
}

TEST(SlidingWindowTest, ANewSizeRestartsTheWindow)
{
    BlockTest::BlockHarness harness(InternalFile);
    BlockTest::TestedBlock& block = harness.create("FilterSlidingWindow");
    block.set("windowSize", "2");
    runSteps(harness, block, In, Out,
             {{"", row({1}), 1.0, column({0, 1})}, {"", row({2}), 2.0, column({1, 2})}});
    // The rows 1 and 2 are gone after the resize; keeping them would give 1, 2, 3 instead of 0, 0,
    // 3.
    block.set("windowSize", "3");
    runSteps(harness, block, In, Out, {{"", row({3}), 3.0, column({0, 0, 3})}});
}

// The block stamps with the pass's time; the fed times are not used.
std::vector<WindowCase> lockableCases()
{
    // An unlocked block sends on each pass, even without input. While locked it sends nothing, but
    // the rows still enter a background window that started from zeros at the first Lock: 3 and 4
    // make 0, 3, 4, and the second Lock does not clear it. Reset makes that background the current
    // window and resumes sending; a value fed in the same pass enters after the switch, so 5 gives
    // 3, 4, 5.
    return {
        {"lock and reset",
         "FilterLockableSlidingWindow",
         {{"WindowSize", "3"}},
         {{"", nullopt, 0.0, empty()},
          {"", row({1}), 7.0, column({0, 0, 1})},
          {"", row({2}), 7.0, column({0, 1, 2})},
          {"", nullopt, 0.0, column({0, 1, 2})},
          {"Lock", row({3}), 7.0, nullopt},
          {"Lock", row({4}), 7.0, nullopt},
          {"", nullopt, 0.0, nullopt},
          {"Reset", nullopt, 0.0, column({0, 3, 4})},
          {"", row({5}), 7.0, column({3, 4, 5})}}},
        {"reset with the next value",
         "FilterLockableSlidingWindow",
         {{"WindowSize", "3"}},
         {{"", row({1}), 7.0, column({0, 0, 1})},
          {"", row({2}), 7.0, column({0, 1, 2})},
          {"Lock", row({3}), 7.0, nullopt},
          {"", row({4}), 7.0, nullopt},
          {"Reset", row({5}), 7.0, column({3, 4, 5})},
          // Without a lock the background holds only zeros.
          {"Reset", nullopt, 0.0, column({0, 0, 0})}}},
    };
}

TEST(LockableSlidingWindowTest, Table)
{
    // The last argument sets stampedNow, so runSteps checks that the time lies between the clock
    // readings around the pass and ignores the 7.0.
    runCases(InternalFile, lockableCases(), "in", "out", true);
}

TEST(LockableSlidingWindowTest, UsesTheFirstRowAndRestartsOnANewShape)
{
    BlockTest::BlockHarness harness(InternalFile);
    BlockTest::TestedBlock& block = harness.create("FilterLockableSlidingWindow");
    block.set("WindowSize", "2");
    // Only 1, 2, 3 enters from the two-row value. The empty value adds no row, so the window is
    // sent again unchanged, and the row of two columns starts a new window.
    runSteps(harness, block, "in", "out",
             {{"", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 7.0, matrix(2, 3, {0, 0, 0, 1, 2, 3})},
              {"", empty(0, 3), 7.0, matrix(2, 3, {0, 0, 0, 1, 2, 3})},
              {"", row({7, 8}), 7.0, matrix(2, 2, {0, 0, 7, 8})}},
             true);
    // The new size takes effect with the next value, not at once: the pass without input still
    // sends the old two rows, and then 9, 10 starts a window of three in which 7, 8 no longer
    // appears.
    block.set("WindowSize", "3");
    runSteps(harness, block, "in", "out",
             {{"", nullopt, 0.0, matrix(2, 2, {0, 0, 7, 8})},
              {"", row({9, 10}), 7.0, matrix(3, 2, {0, 0, 0, 0, 9, 10})}},
             true);
}

TEST(WindowSizeTest, RefusedSizesKeepTheValue)
{
    // One refused setting: text is the expected range message and kept is what the property must
    // read back afterwards.
    struct Refusal
    {
        const char* type;
        const char* property;
        const char* value;
        const char* text;
        const char* kept;
    };
    // Each value lies one step outside its range. The blocks differ in their limits, in the step
    // they report and in the spelling of the property, so the message is compared per type.
    const std::vector<Refusal> refusals{
        {"FilterSlidingWindow", "windowSize", "1", "1 does not fit in [2;2147483647], (step : 0)",
         "16"},
        {"FilterLockableSlidingWindow", "WindowSize", "1",
         "1 does not fit in [2;10000], (step : 1)", "16"},
        {"FilterLockableSlidingWindow", "WindowSize", "10001",
         "10001 does not fit in [2;10000], (step : 1)", "16"},
        {"FilterWindow", "windowSize", "0", "0 does not fit in [1;10000], (step : 1)", "16"},
    };
    BlockTest::BlockHarness harness(InternalFile);
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(std::string(r.type) + " " + r.value);
        BlockTest::TestedBlock& block = harness.create(r.type);
        BlockTest::expectFailure([&] { block.set(r.property, r.value); }, "Out of range", r.text);
        // Nothing was set successfully on this fresh block, so 16 is the value it was created
        // with; a setter that stored first and checked later would fail here.
        EXPECT_EQ(block.get(r.property), r.kept);
        harness.destroy(block);
    }
}

} // namespace
