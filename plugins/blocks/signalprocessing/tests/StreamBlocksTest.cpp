// The gain, difference, discarding, resampling and decimation blocks, pass by
// pass: what each value becomes, which values are dropped, and which time
// stamps the outputs carry.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "SignalProcessingTestConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace SignalProcessingTest;
// The constant, not the C library's nan().
using SignalProcessingTest::nan;

using BlockTest::Case;
using BlockTest::Empty;
using BlockTest::Expect;
using BlockTest::Feed;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Now;
using BlockTest::Pass;

// n rows of two columns: row i is (i, 10 i).
CvxMatrixXd numberedRows(Eigen::Index n)
{
    CvxMatrixXd rows(n, 2);
    // The second column is ten times the first, so row 3 is (3, 30): a row taken from the wrong
    // place or a swapped column shows up in a comparison.
    for (Eigen::Index i = 0; i < n; ++i)
        rows.row(i) << static_cast<double>(i), 10.0 * static_cast<double>(i);
    return rows;
}

// Copies the listed rows in the order given, so an expected resampling result can be written as
// row indexes: pickRows(five, {0, 2, 4}) is (0, 0), (2, 20), (4, 40). Each index must lie inside
// the source matrix.
CvxMatrixXd pickRows(const CvxMatrixXd& from, const std::vector<Eigen::Index>& rows)
{
    // The full size is set before the loop because assigning to a row of an Eigen matrix does not
    // make it grow. An empty index list gives a matrix of no rows that keeps the column count.
    CvxMatrixXd picked(static_cast<Eigen::Index>(rows.size()), from.cols());
    for (std::size_t i = 0; i < rows.size(); ++i)
        picked.row(static_cast<Eigen::Index>(i)) = from.row(rows[i]);
    return picked;
}

// Feeds value at time and expects it unchanged on pin, or nothing.
Pass passes(const std::string& in, double value, double time, const std::string& out)
{
    // The output has to carry the stamp of the input, not the time of the pass.
    return {{{in, m({value}), time}}, {{out, m({value}), time}}};
}
// The counterpart of passes: the value is fed in the same way, but the pass must leave the output
// pin without a value.
Pass drops(const std::string& in, double value, double time, const std::string& out)
{
    return {{{in, m({value}), time}}, {none(out)}};
}

// One row of the defaults table: the block type to create, the property to read and the text
// expected from it.
struct Default
{
    const char* type;
    const char* property;
    // Compared as text, so "1" and "1.0" would count as different defaults.
    const char* text;
};

// Reads each property from a newly created block before anything is set or fed, so what comes back
// can only be the initial value.
TEST(StreamBlocksTest, propertiesStartAtTheirDefaults)
{
    const std::vector<Default> defaults = {{"FilterGain", "Gain", "1"},
                                           {"FilterInvGain", "invGain", "1"},
                                           {"FilterDiscarder", "Samples", "0"},
                                           {"FilterResample", "Matrix size", "900"},
                                           {"FilterAbsoluteErode", "MinRows", "0"},
                                           {"FilterRelativeErode", "TopErode (%)", "0"},
                                           {"FilterAbsoluteErode", "FwdEmptyMat", "0"}};
    BlockTest::BlockHarness harness("WeftPluginSignalProcessingInternal-1.3.3");
    for (const Default& d : defaults)
    {
        // The check below is the same line for each row; the trace tells which type and property
        // failed.
        SCOPED_TRACE(std::string(d.type) + " " + d.property);
        BlockTest::TestedBlock& block = harness.create(d.type);
        EXPECT_EQ(d.text, block.get(d.property));
        // Each row gets its own block, even where a type occurs twice. The reference must not be
        // used after this call.
        harness.destroy(block);
    }
}

// A case gives a name, a block type, its starting properties and its passes. A pass lists feeds,
// expected outputs, then optionally commands and property changes. Those last two take effect
// before the value of the same pass: in "differences" the "Reset" sent along with (5, 5) already
// makes that output (0, 0), and the next value (6, 8) is compared with (5, 5), giving (1, 3).
TEST(StreamBlocksTest, followTheirPassTables)
{
    // Resampling five rows to three takes evenly spaced rows from first to last, a step of (5 - 1)
    // / (3 - 1) = 2, hence rows 0, 2 and 4. Inputs that already have three rows or fewer come out
    // unchanged.
    const CvxMatrixXd five = numberedRows(5);
    // Four rows do not divide evenly into three: the step is 1.5, the middle position falls
    // between rows 1 and 2, and the table expects row 2. The last row, 3, must still be included.
    const CvxMatrixXd four = numberedRows(4);
    // The discarder counts the values it dropped, not those it let through. In "samplesChange" 1
    // and 2 are dropped, 3 passes because two drops already exceed the new limit of 1, and with
    // the limit raised to 4 the values 4 and 5 are still dropped to complete the four. In
    // "resetInput" a 0 or an empty matrix on "reset" changes nothing, while 2 or (nan, 0) starts
    // the count again. A reset sent together with a value applies to that value: 6 is the first of
    // three dropped.
    const std::vector<Case> cases = {
        {"scales",
         "FilterGain",
         {{"Gain", "-2.5"}},
         {{{{"input", matrix(2, 2, {1, -2, 0, nan}), 4.0}},
           {{"output", matrix(2, 2, {-2.5, 5, -0.0, nan}), 4.0}}},
          {{}, {none("output")}},
          {{{"input", Empty, 5.0}}, {{"output", Empty, 5.0}}}}},
        {"zeroGain",
         "FilterGain",
         {{"Gain", "0"}},
         {{{{"input", m({3, -1}), 2.0}}, {{"output", m({0, 0}), 2.0}}}}},
        {"divides",
         "FilterInvGain",
         {{"invGain", "4"}},
         {{{{"input", m({2, -8}), 4.0}}, {{"output", m({0.5, -2}), Now}}},
          {{}, {none("output")}},
          {{{"input", Empty, 5.0}}, {{"output", Empty, Now}}}}},
        {"byZero",
         "FilterInvGain",
         {{"invGain", "0"}},
         {{{{"input", m({1, -1, 0}), 4.0}}, {{"output", m({inf, -inf, nan}), Now}}},
          {{{"input", Empty, 5.0}}, {{"output", Empty, Now}}}}},
        {"differences",
         "FilterDerivate",
         {},
         {{{{"Input", m({1}), 1.0}}, {{"Output", m({0}), 1.0}}},
          {{{"Input", m({3}), 2.0}}, {{"Output", m({2}), 2.0}}},
          {{}, {none("Output")}},
          {{{"Input", m({6}), 3.0}}, {{"Output", m({3}), 3.0}}},
          // A new shape starts again from zeros.
          {{{"Input", m({1, 2}), 4.0}}, {{"Output", m({0, 0}), 4.0}}},
          {{{"Input", m({4, 4}), 5.0}}, {{"Output", m({3, 2}), 5.0}}},
          {{{"Input", m({5, 5}), 6.0}}, {{"Output", m({0, 0}), 6.0}}, {"Reset"}},
          {{{"Input", m({6, 8}), 7.0}}, {{"Output", m({1, 3}), 7.0}}},
          {{{"Input", Empty, 8.0}}, {{"Output", Empty, 8.0}}}}},
        {"dropsThree",
         "FilterDiscarder",
         {{"Samples", "3"}},
         {drops("in", 1, 1, "out"), drops("in", 2, 2, "out"), drops("in", 3, 3, "out"),
          passes("in", 4, 4, "out"), passes("in", 5, 5, "out"), passes("in", 6, 6, "out"),
          passes("in", 7, 7, "out"), passes("in", 8, 8, "out"), passes("in", 9, 9, "out"),
          passes("in", 10, 10, "out")}},
        {"resetInput",
         "FilterDiscarder",
         {{"Samples", "3"}},
         {drops("in", 1, 1, "out"),
          drops("in", 2, 2, "out"),
          drops("in", 3, 3, "out"),
          passes("in", 4, 4, "out"),
          {{{"reset", m({0}), 5}, {"in", m({5}), 5}}, {{"out", m({5}), 5}}},
          {{{"reset", m({2}), 6}, {"in", m({6}), 6}}, {none("out")}},
          drops("in", 7, 7, "out"),
          drops("in", 8, 8, "out"),
          passes("in", 9, 9, "out"),
          // A reset without a value on "in" counts as well.
          {{{"reset", matrix(2, 1, {nan, 0}), 10}}, {none("out")}},
          drops("in", 10, 10, "out"),
          drops("in", 11, 11, "out"),
          drops("in", 12, 12, "out"),
          passes("in", 13, 13, "out"),
          {{{"reset", Empty, 14}, {"in", m({14}), 14}}, {{"out", m({14}), 14}}}}},
        {"resetCommand",
         "FilterDiscarder",
         {{"Samples", "1"}},
         {drops("in", 1, 1, "out"),
          passes("in", 2, 2, "out"),
          {{{"in", m({3}), 3}}, {none("out")}, {"Reset"}},
          passes("in", 4, 4, "out")}},
        {"samplesChange",
         "FilterDiscarder",
         {{"Samples", "5"}},
         {drops("in", 1, 1, "out"),
          drops("in", 2, 2, "out"),
          {{{"in", m({3}), 3}}, {{"out", m({3}), 3}}, {}, {{"Samples", "1"}}},
          {{{"in", m({4}), 4}}, {none("out")}, {}, {{"Samples", "4"}}},
          drops("in", 5, 5, "out"),
          passes("in", 6, 6, "out")}},
        {"passesAll",
         "FilterDiscarder",
         {},
         {passes("in", 1, 1, "out"), passes("in", 2, 2, "out")}},
        {"fiveRows",
         "FilterResample",
         {{"Matrix size", "3"}},
         {{{{"in", five, 2}}, {{"out", pickRows(five, {0, 2, 4}), 2}}},
          {{{"in", four, 3}}, {{"out", pickRows(four, {0, 2, 3}), 3}}},
          {{{"in", numberedRows(3), 4}}, {{"out", numberedRows(3), 4}}},
          {{{"in", numberedRows(2), 5}}, {{"out", numberedRows(2), 5}}},
          {{{"in", Empty, 6}}, {{"out", Empty, 6}}}}},
        {"oneRow",
         "FilterResample",
         {{"Matrix size", "1"}},
         {{{{"in", five, 2}}, {{"out", pickRows(five, {0}), 2}}},
          {{{"in", matrix(0, 3, {}), 3}}, {{"out", matrix(0, 3, {}), 3}}}}},
        {"defaultSize",
         "FilterResample",
         {},
         {{{{"in", numberedRows(500), 2}}, {{"out", numberedRows(500), 2}}}}},
    };
    BlockTest::BlockHarness harness("WeftPluginSignalProcessingInternal-1.3.3");
    // One harness runs the whole table, whereas the decimator test builds its own from a different
    // plugin name.
    BlockTest::runCases(harness, cases);
}

// The first value passes and the next "factor" values are dropped, so the pattern repeats every
// factor + 1 values: with a factor of 2, the values 1, 4 and 7 pass. A factor of 0 passes
// everything, and the default behaves like a factor of 1.
TEST(StreamBlocksTest, decimatorSendsOneValueInFactorPlusOne)
{
    // The pin names of this block differ from the "in" and "out" of the discarder, so they are
    // named once for all the cases.
    const std::string in = "signal";
    const std::string out = "signalDecimated";
    // In "factorChanges" the third value would be dropped under the factor of 2, but the change to
    // 3 restarts the pattern and lets it through. The values 4, 5 and 6 are then dropped and 7
    // passes; had setting 3 again restarted the pattern, 5 would have passed.
    std::vector<Case> cases = {
        {"factorTwo",
         "FilterDecimator",
         {{"factor", "2"}},
         {passes(in, 1, 1, out), drops(in, 2, 2, out), drops(in, 3, 3, out), passes(in, 4, 4, out),
          drops(in, 5, 5, out), drops(in, 6, 6, out), passes(in, 7, 7, out)}},
        {"factorZero",
         "FilterDecimator",
         {{"factor", "0"}},
         {passes(in, 1, 1, out), passes(in, 2, 2, out), passes(in, 3, 3, out)}},
        {"defaultFactor",
         "FilterDecimator",
         {},
         {passes(in, 1, 1, out), drops(in, 2, 2, out), passes(in, 3, 3, out)}},
        // A different factor restarts the pattern; the same one does not.
        {"factorChanges",
         "FilterDecimator",
         {{"factor", "2"}},
         {passes(in, 1, 1, out),
          drops(in, 2, 2, out),
          {{{in, m({3}), 3}}, {{out, m({3}), 3}}, {}, {{"factor", "3"}}},
          drops(in, 4, 4, out),
          {{{in, m({5}), 5}}, {none(out)}, {}, {{"factor", "3"}}},
          drops(in, 6, 6, out),
          passes(in, 7, 7, out)}},
    };
    BlockTest::BlockHarness harness("WeftPluginSignalProcessing-1.3.3");
    BlockTest::runCases(harness, cases);
}

TEST(StreamBlocksTest, refuseValuesOutsideTheirRanges)
{
    BlockTest::BlockHarness harness("WeftPluginSignalProcessingInternal-1.3.3");
    BlockTest::TestedBlock& resample = harness.create("FilterResample");
    // The set call is wrapped in a lambda so that its exception is raised inside expectFailure,
    // which is also given the texts to look for. The value 0 is the nearest integer below the
    // range.
    BlockTest::expectFailure([&] { resample.set("Matrix size", "0"); }, "Out of range",
                             "0 does not fit in [1;10000], (step : 1)");
    // A refused value must leave the property as it was, here at its default.
    EXPECT_EQ("900", resample.get("Matrix size"));
}

} // namespace
