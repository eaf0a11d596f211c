// The in-memory recording block, pass by pass: what "record_size" and "out"
// send for each way of starting, ending, voiding and resetting a recording.
#include "PassTable.h"

#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <cmath>

namespace FlowBlocksTest
{
namespace
{

// Row i of the recordings: [i 10i].
CvxMatrixXd row(int i)
{
    return m({double(i), 10.0 * i});
}

// Both ends are included: rows(1, 3) is [1 10; 2 20; 3 30] and rows(4, 4) is a single row.
CvxMatrixXd rows(int first, int last)
{
    CvxMatrixXd all(last - first + 1, 2);
    for (int i = first; i <= last; ++i)
        all.row(i - first) = row(i);
    return all;
}

// The value is [rows columns] held so far. [0 0] stands both for a recording that has ended and
// for one that was voided.
Expect size(double count, double width, double time)
{
    return {"record_size", m({count, width}), time};
}

// A pass that brings "rec" = level and row i, both stamped i.
Pass recorded(int i, double level, std::vector<Expect> expects)
{
    return {{{"rec", m({level}), double(i)}, {"in", row(i), double(i)}}, std::move(expects)};
}

// The end of a recording at time t: "out" and "record_size" [0 0], both at t.
std::vector<Expect> stopped(std::optional<CvxMatrixXd> out, double t)
{
    // The optional tells the ends apart: the rows for a recording that went well, Empty for one
    // that MaxRows voided, and nullopt for one that was cancelled.
    return {{"out", std::move(out), t}, size(0, 0, t)};
}

// A case gives a name, the block type, the properties set first and the passes. A pass lists
// inputs, expected outputs, commands and property changes, in that order. A change of "Record" to
// 0 sends nothing by itself: the next row carries the stop and is not stored, so rows 1 and 2 go
// out stamped 4 when row 4 arrives.
TEST(RecordInMemoryTest, Scenarios)
{
    // Voiding lasts until the recording's own stop. With MaxRows 3, row 4 drops the first three,
    // row 5 still reports [0 0], the stop sends Empty, and row 7 counts from 1 again. A cancel
    // works alike, but its stop sends nothing on "out"; given while idle, it marks the next
    // recording, so only the one after that yields rows.
    const Expect noOut = none("out");
    // In impulse mode, a 0 after the first 1 keeps recording and the next 1 stops it. A NaN level
    // counts as up, an Empty "rec" leaves the recording going, and [0 1] ends it despite its 1.
    // Changing the width from 2 to 3 restarts the count at one row, whereas a 2x3 or empty value
    // is skipped and the earlier rows stay. A stop at time 0 or a reset is stamped with the
    // current time.
    std::vector<Case> cases{
        {"record_on_up",
         "FilterRecordInMemory",
         {},
         {recorded(1, 1, {size(1, 2, 1), noOut}),
          recorded(2, 1, {size(2, 2, 2), noOut}),
          recorded(3, 1, {size(3, 2, 3), noOut}),
          {{{"rec", m({0}), 9.0}}, stopped(rows(1, 3), 9.0)},
          {{{"in", row(4), 10}}, {none("record_size"), noOut}}}},
        {"impulse",
         "FilterRecordInMemory",
         {{"Mode", "1"}},
         {recorded(1, 1, {size(1, 2, 1)}),
          recorded(2, 0, {size(2, 2, 2)}),
          recorded(3, 0, {size(3, 2, 3)}),
          {{{"rec", m({1}), 5}}, stopped(rows(1, 3), 5)}}},
        {"row_without_rec_ends_the_recording_unstored",
         "FilterRecordInMemory",
         {},
         {recorded(1, 1, {size(1, 2, 1)}),
          {{{"in", row(2), 2}}, stopped(rows(1, 1), 2)},
          {{{"in", row(3), 3}}, {none("record_size"), noOut}}}},
        {"record_property_ignores_rec_and_ends_at_the_next_row",
         "FilterRecordInMemory",
         {{"Record", "1"}},
         {recorded(1, 0, {size(1, 2, 1)}),
          {{{"in", row(2), 2}}, {size(2, 2, 2)}},
          {{}, {none("record_size"), noOut}, {}, {{"Record", "0"}}},
          {{{"in", row(4), 4}}, stopped(rows(1, 2), 4)}}},
        {"max_rows_voids_the_recording",
         "FilterRecordInMemory",
         {{"MaxRows", "3"}},
         {recorded(1, 1, {size(1, 2, 1)}),
          recorded(2, 1, {size(2, 2, 2)}),
          recorded(3, 1, {size(3, 2, 3)}),
          recorded(4, 1, {size(0, 0, 4)}),
          recorded(5, 1, {size(0, 0, 5), noOut}),
          {{{"rec", m({0}), 6}}, stopped(Empty, 6)},
          recorded(7, 1, {size(1, 2, 7)})}},
        {"cancel_during_a_recording",
         "FilterRecordInMemory",
         {},
         {recorded(1, 1, {size(1, 2, 1)}),
          {{{"rec", m({1}), 2}, {"in", row(2), 2}}, {size(0, 0, 2)}, {"Cancel"}},
          recorded(3, 1, {size(0, 0, 3)}),
          {{{"rec", m({0}), 4}}, stopped(std::nullopt, 4)},
          recorded(5, 1, {size(1, 2, 5)})}},
        {"cancel_input_during_a_recording",
         "FilterRecordInMemory",
         {},
         {recorded(1, 1, {size(1, 2, 1)}),
          {{{"cancel", m({1}), 2}, {"rec", m({1}), 2}, {"in", row(2), 2}}, {size(0, 0, 2)}},
          {{{"rec", m({0}), 3}}, stopped(std::nullopt, 3)}}},
        {"cancel_while_idle_voids_the_next_recording",
         "FilterRecordInMemory",
         {},
         {{{}, {none("record_size"), noOut}, {"Cancel"}},
          recorded(2, 1, {size(0, 0, 2)}),
          {{{"rec", m({0}), 3}}, stopped(std::nullopt, 3)},
          recorded(4, 1, {size(1, 2, 4)}),
          {{{"rec", m({0}), 5}}, stopped(rows(4, 4), 5)}}},
        {"reset_sends_an_empty_recording_now",
         "FilterRecordInMemory",
         {},
         {recorded(1, 1, {size(1, 2, 1)}),
          {{}, stopped(Empty, Now), {"Reset"}},
          {{{"in", row(3), 3}}, {none("record_size"), noOut}},
          {{{"reset", m({1}), 4}}, {none("record_size"), noOut}}}},
        {"reset_input_with_record_starts_again_in_the_same_pass",
         "FilterRecordInMemory",
         {{"Record", "1"}},
         {{{{"in", row(1), 1}}, {size(1, 2, 1)}},
          {{{"reset", m({2}), 2}, {"in", row(2), 2}}, {{"out", Empty, Now}, size(1, 2, 2)}},
          {{{"in", row(3), 3}}, {size(2, 2, 3)}},
          {{{"in", row(4), 4}}, stopped(rows(2, 3), 4), {}, {{"Record", "0"}}}}},
        {"stop_at_time_zero_is_stamped_now",
         "FilterRecordInMemory",
         {},
         {recorded(1, 1, {size(1, 2, 1)}), {{{"rec", m({0}), 0.0}}, stopped(rows(1, 1), Now)}}},
        {"only_one_row_values_are_recorded",
         "FilterRecordInMemory",
         {{"Record", "1"}},
         {{{{"in", row(1), 1}}, {size(1, 2, 1)}},
          {{{"in", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 2}}, {none("record_size")}},
          {{{"in", Empty, 3}}, {none("record_size")}},
          {{{"in", row(4), 4}}, {size(2, 2, 4)}}}},
        {"a_width_change_drops_the_earlier_rows",
         "FilterRecordInMemory",
         {{"Record", "1"}},
         {{{{"in", row(1), 1}}, {size(1, 2, 1)}},
          {{{"in", row(2), 2}}, {size(2, 2, 2)}},
          {{{"in", m({7, 8, 9}), 3}}, {size(1, 3, 3)}},
          {{{"in", m({1, 1, 1}), 4}}, stopped(m({7, 8, 9}), 4), {}, {{"Record", "0"}}}}},
        {"nan_level_starts_a_recording",
         "FilterRecordInMemory",
         {},
         {{{{"rec", m({std::nan("")}), 1}, {"in", row(1), 1}}, {size(1, 2, 1)}},
          {{{"rec", Empty, 2}, {"in", row(2), 2}}, {size(2, 2, 2)}},
          {{{"rec", m({0, 1}), 3}}, stopped(rows(1, 2), 3)}}},
    };

    // 257 rows fill one block of 256 rows and start a second one.
    std::vector<Pass> many;
    for (int i = 1; i <= 257; ++i)
        many.push_back({{{"in", m({double(i)}), double(i)}}, {size(i, 1, i)}});
    CvxMatrixXd all(257, 1);
    for (int i = 0; i < 257; ++i)
        all(i, 0) = i + 1;
    // The 0 only carries the stop. If the block stored it, "out" would have 258 rows instead of
    // 257.
    many.push_back({{{"in", m({0}), 300}}, stopped(all, 300), {}, {{"Record", "0"}}});
    cases.push_back({"two_blocks_of_rows", "FilterRecordInMemory", {{"Record", "1"}}, many});

    BlockTest::BlockHarness harness(InternalPlugin);
    runCases(harness, cases);
}

TEST(RecordInMemoryTest, ModeIsReadOnlyWhileRecordIsOn)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterRecordInMemory");
    block.set("Record", "1");
    // The refusal must also leave the value alone, so "Mode" still reads 0, and switching "Record"
    // off makes the same call succeed.
    BlockTest::expectFailure([&] { block.set("Mode", "1"); }, "No permission",
                             "Property 'Mode' is not writable");
    EXPECT_EQ(block.get("Mode"), "0");
    block.set("Record", "0");
    block.set("Mode", "1");
    EXPECT_EQ(block.get("Mode"), "1");
    EXPECT_FALSE(block.filter().properties().get("Record").isSerializable());
    BlockTest::expectFailure([&] { block.set("MaxRows", "0"); }, "Out of range",
                             "0 does not fit in [1;2147483647], (step : 0)");
}

// The address space the process has mapped, in bytes.
rlim_t mappedBytes()
{
    // The first field of statm is the total mapped size counted in pages, so 25000 pages of 4096
    // bytes give 102400000 bytes.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// With too little memory for a block of rows, the recording is voided as an
// overflow is, with one log line, and the block goes on. Run in a child
// process whose address space is capped a little above what it maps.
TEST(RecordInMemoryTest, RecordingWithoutMemoryIsVoided)
{
    auto recordUnderACap = []
    {
        BlockTest::BlockHarness harness(InternalPlugin);
        BlockTest::TestedBlock& block = harness.create("FilterRecordInMemory", "rec");
        block.set("Record", "1");
        // A row of 2^20 elements: a block of 64 such rows takes 512 MiB.
        const CvxMatrixXd wide = CvxMatrixXd::Constant(1, 1 << 20, 1.0);
        // The cap comes after the setup so that only what follows is limited. 96 MiB leaves room
        // for a few copies of the 8 MiB row but not for the 512 MiB block.
        const rlimit cap{mappedBytes() + (rlim_t(96) << 20), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &cap);
        bool ok = true;
        // Two rows show that the voiding lasts, and that the second row adds no second log line.
        for (int i = 1; i <= 2; ++i)
        {
            block.feed("in", wide, i);
            harness.pass();
            // Failed expectations in a child process do not reach the parent, so each check is
            // folded into ok and leaves as the exit code.
            ok = ok && BlockTest::isOutput(block.output("record_size"), m({0, 0}), i);
        }
        block.set("Record", "0");
        block.feed("in", wide, 3);
        harness.pass();
        ok = ok && BlockTest::isOutput(block.output("out"), Empty, 3);
        const auto texts = harness.logTexts();
        ok = ok && std::count(texts.begin(), texts.end(),
                              "[rec] recording voided: no memory for a block of rows") == 1;
        // _Exit skips destructors and exit handlers, so no teardown has to run under the cap or
        // can change the code.
        std::_Exit(ok ? 0 : 1);
    };
    // Only the child lowers its limit; the tests that follow in this process keep their memory.
    EXPECT_EXIT(recordUnderACap(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace FlowBlocksTest
