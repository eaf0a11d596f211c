// The IIR designer blocks: their properties and the callbacks that keep the
// band edges in order, the designs they publish on "gain" and "coeffs", and
// how they filter, reset and report a degenerate design.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "BlockTest/PassTable.h"
#include "BlockTest/PushOrderProbe.h"
#include "SignalProcessingTestConstants.h"

#include "Weft/Blocks/SignalProcessing/EllipticIirDesigner.h"
#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/PropertyBag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace SignalProcessingTest;
// The constant, not the C library's nan().
using SignalProcessingTest::nan;

using BlockTest::Case;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Now;
using BlockTest::Pass;
using Weft::Blocks::IirPrototype;
using Weft::Blocks::PrototypeIirDesigner;

bool isWritable(const BlockTest::TestedBlock& block, const std::string& property)
{
    return block.filter().getProperty(property).isWritable();
}

// The design core's "coeffs" layout: b then a, each padded with zeros.
CvxMatrixXd published(const std::vector<double>& b, const std::vector<double>& a)
{
    // The longer row sets the width and the shorter one is padded at its end. One numerator value
    // with two recursion values gives the rows b0 0 and a0 a1.
    CvxMatrixXd coeffs =
        CvxMatrixXd::Zero(2, static_cast<Eigen::Index>(std::max(b.size(), a.size())));
    for (std::size_t k = 0; k < b.size(); ++k)
        coeffs(0, static_cast<Eigen::Index>(k)) = b[k];
    for (std::size_t k = 0; k < a.size(); ++k)
        coeffs(1, static_cast<Eigen::Index>(k)) = a[k];
    return coeffs;
}

// One property of one block type, with an optional text that it must refuse. The pointers refer to
// string literals, so nothing has to be freed.
struct PropertyCase
{
    const char* type;
    const char* property;
    const char* value;   // its text after construction
    const char* refused; // a text out of range, or null
    const char* message; // the range error's text
};

// Each row creates a new block, so a default is read before any other setting could have moved it.
TEST(IirDesignerBlocksTest, propertiesStartAtTheirDefaultsAndRefuseValuesOutOfRange)
{
    // Some rows probe both sides of a range: Order accepts 1 to 10, so 0 and 11 are the nearest
    // whole numbers that fail. The message also spells out the limits and the step, so a change of
    // range has to be made here too.
    const std::vector<PropertyCase> cases = {
        {"FilterButterworthV2", "Mode", "0", "4", ""},
        {"FilterButterworthV2", "Order", "1", "11", "11 does not fit in [1;10], (step : 1)"},
        {"FilterButterworthV2", "Order", "1", "0", "0 does not fit in [1;10], (step : 1)"},
        {"FilterBessel", "LowRelativeCutOffFreq", "0.05", "1.5",
         "1.5 does not fit in [0;1], (step : 1e-06)"},
        {"FilterBessel", "LowRelativeCutOffFreq", "0.05", "-0.1",
         "-0.1 does not fit in [0;1], (step : 1e-06)"},
        {"FilterBessel", "HighRelativeCutOffFreq", "0.1", nullptr, ""},
        {"FilterBessel", "MatchedZ-Transform", "1", nullptr, ""},
        {"FilterChebyshev", "Ripple", "-0.5", "0", "0 does not fit in [-10;-0.1], (step : 0.1)"},
        {"FilterChebyshev", "Ripple", "-0.5", "-11",
         "-11 does not fit in [-10;-0.1], (step : 0.1)"},
        {"FilterEllipticV1", "LowRelFreq", "0.05", "0.005",
         "0.005 does not fit in [0.01;1], (step : 0.0001)"},
        {"FilterEllipticV1", "HighRelFreq", "0", nullptr, ""},
        {"FilterEllipticV1", "Ripple BandPass", "0.5", "0.05",
         "0.05 does not fit in [0.1;10], (step : 0.01)"},
        {"FilterEllipticV1", "Ripple BandStop", "-10", "-61",
         "-61 does not fit in [-60;-0.1], (step : 0.01)"},
    };
    BlockTest::BlockHarness harness(Internal);
    for (const PropertyCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.property);
        BlockTest::TestedBlock& block = harness.create(c.type);
        EXPECT_EQ(c.value, block.get(c.property));
        // Rows without a refused text check the default alone.
        if (c.refused)
        {
            BlockTest::expectFailure([&] { block.set(c.property, c.refused); }, "Out of range",
                                     c.message);
            // A refused text must leave the old value, with no clamping to the nearest limit: 11
            // for Order leaves 1 and not 10.
            EXPECT_EQ(c.value, block.get(c.property));
        }
        harness.destroy(block);
    }
}

// The order of enumeration is part of what is checked, so adding or moving a property in a block
// needs a change here.
TEST(IirDesignerBlocksTest, eachBlockListsItsPropertiesInItsOrder)
{
    // The two ripples of the elliptic block and the single one of the Chebyshev block follow the
    // edges, and Reset comes last in each list.
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"FilterBessel",
         {"Mode", "Order", "LowRelativeCutOffFreq", "HighRelativeCutOffFreq", "MatchedZ-Transform",
          "Reset"}},
        {"FilterChebyshev",
         {"Mode", "Order", "LowRelativeCutOffFreq", "HighRelativeCutOffFreq", "Ripple",
          "MatchedZ-Transform", "Reset"}},
        {"FilterEllipticV1",
         {"Mode", "Order", "LowRelFreq", "HighRelFreq", "Ripple BandPass", "Ripple BandStop",
          "Reset"}},
    };
    BlockTest::BlockHarness harness(Internal);
    for (const auto& c : cases)
    {
        BlockTest::TestedBlock& block = harness.create(c.first);
        // A new vector for each block keeps the names of the previous one out of the comparison.
        std::vector<std::string> names;
        block.filter().properties().enumerate(names);
        EXPECT_EQ(c.second, names) << c.first;
        harness.destroy(block);
    }
}

// Holds pointers and does not own the texts. Whoever builds a Setting from computed text must keep
// the strings alive and in place until it has been applied.
struct Setting
{
    const char* property;
    const char* text;
};

// The settings are applied from first to last, and the remaining fields give the state of both
// edges afterwards. A property may appear twice, as Mode does in backToHighPass.
struct EdgeCase
{
    const char* name;
    const char* type;
    std::vector<Setting> settings;
    const char* low;
    const char* high;
    bool highWritable;
};

// The band modes keep the lower edge at or below the upper one, by moving the edge that was not
// set. Outside them the upper edge is locked and keeps its value.
TEST(IirDesignerBlocksTest, edgeCallbacksKeepTheBandInOrder)
{
    // In lowerEdgeRaisesAWritableUpperEdge the edges start at 0.05 and 0.1, and setting the lower
    // one to 0.4 takes the upper one along. In upperEdgePullsTheLowerEdge 0.03 falls below 0.05
    // and the lower edge follows it down. In low-pass mode 0.5 leaves the upper edge at 0.1, and
    // the order is restored only when a band mode is chosen. The elliptic upper edge starts at 0,
    // so the change to mode 3 lifts it to 0.05.
    const std::vector<EdgeCase> cases = {
        {"bandPassRaisesTheUpperEdge",
         "FilterButterworthV2",
         {{"LowRelativeCutOffFreq", "0.2"}, {"Mode", "2"}},
         "0.2",
         "0.2",
         true},
        {"newEllipticInABandMode", "FilterEllipticV1", {{"Mode", "3"}}, "0.05", "0.05", true},
        {"lowPassLeavesTheUpperEdge",
         "FilterBessel",
         {{"LowRelativeCutOffFreq", "0.5"}},
         "0.5",
         "0.1",
         false},
        {"lowerEdgeRaisesAWritableUpperEdge",
         "FilterChebyshev",
         {{"Mode", "2"}, {"LowRelativeCutOffFreq", "0.4"}},
         "0.4",
         "0.4",
         true},
        {"upperEdgePullsTheLowerEdge",
         "FilterButterworthV2",
         {{"Mode", "3"}, {"HighRelativeCutOffFreq", "0.03"}},
         "0.03",
         "0.03",
         true},
        {"backToHighPass",
         "FilterEllipticV1",
         {{"Mode", "2"}, {"HighRelFreq", "0.3"}, {"Mode", "1"}},
         "0.05",
         "0.3",
         false},
    };
    BlockTest::BlockHarness harness(Internal);
    for (const EdgeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = harness.create(c.type);
        // The elliptic block has shorter names for the same two edges.
        const bool elliptic = std::string(c.type) == "FilterEllipticV1";
        const std::string low = elliptic ? "LowRelFreq" : "LowRelativeCutOffFreq";
        const std::string high = elliptic ? "HighRelFreq" : "HighRelativeCutOffFreq";
        for (const Setting& s : c.settings)
            block.set(s.property, s.text);
        EXPECT_EQ(c.low, block.get(low));
        EXPECT_EQ(c.high, block.get(high));
        EXPECT_EQ(c.highWritable, isWritable(block, high));
        // The value 0.6 lies within the range of the property, so the refusal can come only from
        // the lock.
        if (!c.highWritable)
            BlockTest::expectFailure([&] { block.set(high, "0.6"); }, "No permission",
                                     "Property '" + high + "' is not writable");
        harness.destroy(block);
    }
}

// The parameters of an IirDesigns.table case as property settings, in an
// order the edge callbacks accept.
std::vector<Setting> settingsFor(const BlockTest::OracleCase& c, std::vector<std::string>& texts)
{
    // The first input of a table case packs its parameters in a row. Entry 0 is the band bit and
    // entry 1 the order; the meaning of the rest depends on the family.
    const CvxMatrixXd& p = *c.inputs.at(0);
    const auto band = static_cast<int>(p(0));
    // Turns the band bit back into the number of the mode: 1, 2 and 4 become 0, 1 and 2, and any
    // other bit becomes 3.
    const int mode = band == 1 ? 0 : band == 2 ? 1 : band == 4 ? 2 : 3;
    const bool isBand = mode >= 2;
    texts.clear();
    auto text = [&](double value)
    {
        std::ostringstream out;
        // With 17 significant digits a double survives the way through text unchanged, so the
        // block designs with exactly the edges of the table.
        out.precision(17);
        out << value;
        texts.push_back(out.str());
        return texts.back().c_str();
    };
    // The settings keep c_str() pointers into this vector, and growing it could move the strings
    // and leave those pointers dangling. At most six texts are added (mode, order, two edges, two
    // ripples), so the reserved eight are enough. A longer list would need a larger reserve.
    texts.reserve(8);
    // Mode comes first, since the upper edge is locked until a band mode is set. The pointers stay
    // valid only until the caller's texts are cleared, changed or destroyed.
    std::vector<Setting> settings = {{"Mode", text(mode)}, {"Order", text(p(1))}};
    if (c.type == "Elliptic")
    {
        // For elliptic cases entry 2 is the lower edge, 3 and 4 are the ripples and 5 is the upper
        // edge. The block has no matched-z switch, hence the early return.
        settings.push_back({"LowRelFreq", text(p(2))});
        if (isBand)
            settings.push_back({"HighRelFreq", text(p(5))});
        settings.push_back({"Ripple BandPass", text(p(3))});
        settings.push_back({"Ripple BandStop", text(p(4))});
        return settings;
    }
    settings.push_back({"LowRelativeCutOffFreq", text(p(3))});
    if (isBand)
        settings.push_back({"HighRelativeCutOffFreq", text(p(4))});
    // In the other families entry 2 is the matched-z flag, 3 and 4 are the edges, and 5 is the
    // ripple, read for Chebyshev only.
    settings.push_back({"MatchedZ-Transform", p(2) == 1.0 ? "1" : "0"});
    if (c.type == "Chebyshev")
        settings.push_back({"Ripple", text(p(5))});
    return settings;
}

// Two families have a version suffix in their block type; Bessel and Chebyshev only take the
// prefix.
std::string blockTypeFor(const std::string& family)
{
    if (family == "Elliptic")
        return "FilterEllipticV1";
    if (family == "Butterworth")
        return "FilterButterworthV2";
    return "Filter" + family;
}

// Sets up a block for each case of the reference table, sends one sample to make it publish, and
// compares the two rows and the gain with the reference.
TEST(IirDesignerBlocksTest, publishTheReferenceDesignsInTheirLayout)
{
    BlockTest::BlockHarness harness(Internal);
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/IirDesigns.table");
    // The fixed count keeps a missing or shortened table from passing with few cases or none.
    ASSERT_EQ(960u, cases.size());
    // Declared outside the loop because the settings point into it while they are applied. The
    // next call to settingsFor clears it, when the previous settings are no longer needed.
    std::vector<std::string> texts;
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.type + " " + c.name + " (" + c.where + ")");
        BlockTest::TestedBlock& block = harness.create(blockTypeFor(c.type));
        for (const Setting& s : settingsFor(c, texts))
            block.set(s.property, s.text);
        // The design goes out only with a sample. Its value does not matter here, so a zero is
        // enough.
        block.feed("in", m({0.0}), 2.0);
        harness.pass();
        ASSERT_TRUE(block.output("gain").has_value());
        ASSERT_TRUE(block.output("coeffs").has_value());
        const CvxMatrixXd& coeffs = block.output("coeffs")->value;
        const CvxMatrixXd& b = *c.outputs[0];
        const CvxMatrixXd& a = *c.outputs[1];
        ASSERT_EQ(2, coeffs.rows());
        // Checked before the blocks of the rows are cut out below, since head and tail need at
        // least that many columns.
        ASSERT_EQ(std::max(b.cols(), a.cols()), coeffs.cols());
        // Both rows may be padded only after their last real coefficient. If b has one entry and a
        // has two, the second entry of row 0 must be exactly 0.
        EXPECT_TRUE((coeffs.row(0).tail(coeffs.cols() - b.cols()).array() == 0.0).all());
        EXPECT_TRUE((coeffs.row(1).tail(coeffs.cols() - a.cols()).array() == 0.0).all());
        // The recursion row ends with 1 for elliptic designs, -1 for the others.
        EXPECT_EQ(c.type == "Elliptic" ? 1.0 : -1.0, coeffs(1, a.cols() - 1));
        const double largestA = a.cwiseAbs().maxCoeff();
        // The permitted error is measured against the largest coefficient of the row, because a
        // relative limit on each one would be too strict for entries near zero.
        EXPECT_LE((coeffs.row(1).head(a.cols()) - a).cwiseAbs().maxCoeff(), 1e-10 * largestA);
        const double gain = block.output("gain")->value(0, 0);
        const double expectedGain = (*c.outputs[2])(0, 0);
        // An elliptic numerator carries the gain: compared without it.
        const CvxMatrixXd expectedB = c.type == "Elliptic" ? CvxMatrixXd(b / expectedGain) : b;
        // Each side is divided by its own gain, so a difference in gain cannot show up as a
        // difference in the shape of the numerator.
        const CvxMatrixXd actualB = c.type == "Elliptic"
                                        ? CvxMatrixXd(coeffs.row(0).head(b.cols()) / gain)
                                        : CvxMatrixXd(coeffs.row(0).head(b.cols()));
        EXPECT_LE((actualB - expectedB).cwiseAbs().maxCoeff(),
                  1e-10 * expectedB.cwiseAbs().maxCoeff());
        // The fourth output of a case tells whether its gain is to be compared; where it is not 1,
        // only the rows count.
        if ((*c.outputs[3])(0, 0) == 1.0)
            EXPECT_NEAR(expectedGain, gain, 1e-9 * std::abs(expectedGain));
        harness.destroy(block);
    }
}

// A design is sent once, in the same pass as the first output filtered with it. Changes made
// without a sample wait, and only the last state is ever published.
TEST(IirDesignerBlocksTest, publishesEachDesignOnceWithItsFirstOutput)
{
    // The defaults: Butterworth low-pass of order 1 at 0.05, matched-z; then
    // order 2 bilinear, requested while no input is pending.
    PrototypeIirDesigner first(IirPrototype::Butterworth, 1, 1, true, 0.05, 0.1);
    // A separate core without history stands for the block after the change, so the expected z1
    // also requires that a new design starts with a cleared state.
    PrototypeIirDesigner second(IirPrototype::Butterworth, 1, 2, false, 0.05, 0.1);
    // y1 and y2 come from one core in the order in which the block sees the samples, so y2
    // contains the history of the first. The coefficients are read only after these calls, when
    // the design exists.
    const CvxMatrixXd y1 = first.filter(m({1.0}));
    const CvxMatrixXd y2 = first.filter(m({2.0}));
    const CvxMatrixXd z1 = second.filter(m({3.0}));
    const CvxMatrixXd firstCoeffs = published(first.getXCoefficients(), first.getYCoefficients());
    const CvxMatrixXd secondCoeffs =
        published(second.getXCoefficients(), second.getYCoefficients());
    // Matched-z low-pass: one numerator coefficient.
    ASSERT_EQ(1, (firstCoeffs.row(0).array() != 0.0).count());

    // Order 2 and the bilinear transform are set in two passes without input. The design in
    // between, of order 2 with matched-z, must not appear: the sample stamped 7 brings out just
    // the final one. "gain" and "coeffs" are stamped with the current time, while "out" keeps the
    // stamp of its input. In the second case an empty matrix, even one with three columns, neither
    // uses up the pending design nor changes the state, so 2.0 still gives y2.
    const std::vector<Case> cases = {
        {"defaultsThenOrder2",
         "FilterButterworthV2",
         {},
         {{{{"in", m({1.0}), 5.0}},
           {{"gain", m({first.getGain()}), Now}, {"coeffs", firstCoeffs, Now}, {"out", y1, 5.0}}},
          {{{"in", m({2.0}), 6.0}}, {none("gain"), none("coeffs"), {"out", y2, 6.0}}},
          {{}, {none("gain"), none("coeffs"), none("out")}, {}, {{"Order", "2"}}},
          {{}, {none("gain"), none("coeffs"), none("out")}, {}, {{"MatchedZ-Transform", "0"}}},
          {{{"in", m({3.0}), 7.0}},
           {{"gain", m({second.getGain()}), Now},
            {"coeffs", secondCoeffs, Now},
            {"out", z1, 7.0}}}}},
        // An empty input leaves the design pending and sends nothing.
        {"emptyInput",
         "FilterButterworthV2",
         {},
         {{{{"in", BlockTest::Empty, 5.0}}, {none("gain"), none("coeffs"), none("out")}},
          {{{"in", m({1.0}), 6.0}},
           {{"gain", m({first.getGain()}), Now}, {"coeffs", firstCoeffs, Now}, {"out", y1, 6.0}}},
          {{{"in", matrix(0, 3, {}), 7.0}}, {none("gain"), none("coeffs"), none("out")}},
          {{{"in", m({2.0}), 8.0}}, {none("gain"), none("coeffs"), {"out", y2, 8.0}}}}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

// A receiver of "out" can rely on having the matching gain and coefficients already, because they
// are pushed first.
TEST(IirDesignerBlocksTest, flushesGainThenCoeffsBeforeOut)
{
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create("FilterBessel");
    std::vector<std::string> pushes;
    // The output pins keep referring to the probes, so each probe lives in its own allocation and
    // stays in place when the vector grows.
    std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> probes;
    // The probes are attached in the reverse of the expected order, so the recorded order cannot
    // simply be that of attaching.
    for (const char* output : {"out", "coeffs", "gain"})
    {
        probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(output, pushes));
        block.filter().getOutputPin(output).addTarget(*probes.back());
    }
    block.feed("in", m({1.0}), 1.0);
    harness.pass();
    block.feed("in", m({1.0}), 2.0);
    harness.pass();
    // Two samples give four pushes, since the second one meets an unchanged design and sends "out"
    // alone.
    EXPECT_EQ((std::vector<std::string>{"gain", "coeffs", "out", "out"}), pushes);
    // The probes are destroyed before the harness, as they were declared later, so they have to be
    // detached while they exist. The index must map to the same pin names as in the loop that
    // attached them.
    for (std::size_t i = 0; i < probes.size(); ++i)
        block.filter()
            .getOutputPin(i == 0   ? "out"
                          : i == 1 ? "coeffs"
                                   : "gain")
            .removeTarget(*probes[i]);
}

// Compares a 3 by 2 signal with six separate filters, one per element, and then shows which values
// on "reset" clear the state.
TEST(IirDesignerBlocksTest, filtersEveryElementAsAChannelAndResetsOnRequest)
{
    const CvxMatrixXd signal[] = {matrix(3, 2, {1, -2, 3, 0.5, 0, 4}),
                                  matrix(3, 2, {2, 1, -1, 0, 5, 3}),
                                  matrix(3, 2, {0, 0, 1, 1, -2, 2})};
    // Each element alone through the same design.
    auto channels = [&](const std::vector<int>& restartBefore)
    {
        // The matrices start without defined contents; the two loops fill each of the six elements
        // for each of the three steps.
        std::vector<CvxMatrixXd> outputs(3, CvxMatrixXd(3, 2));
        for (Eigen::Index e = 0; e < 6; ++e)
        {
            // A new core per element keeps the histories apart. Its arguments must match the
            // settings of the cases below: low-pass, order 3, bilinear and lower edge 0.2, with
            // the ripple left at its default on both sides.
            PrototypeIirDesigner alone(IirPrototype::Chebyshev, 1, 3, false, 0.2, 0.1);
            for (int step = 0; step < 3; ++step)
            {
                // Clearing before the step makes the sample of that step the first one of a new
                // run.
                if (std::count(restartBefore.begin(), restartBefore.end(), step))
                    alone.reset(0, 0);
                outputs[static_cast<std::size_t>(step)](e / 2, e % 2) =
                    alone.filter(m({signal[step](e / 2, e % 2)}))(0, 0);
            }
        }
        return outputs;
    };
    const std::vector<CvxMatrixXd> running = channels({});
    // A restart before the third step changes only that output, so the first two expected values
    // are shared by all the cases.
    const std::vector<CvxMatrixXd> restarted = channels({2});
    // Only the first element counts, so 0 followed by 5 does not clear. A nan does, because it is
    // not equal to zero, and an empty matrix has no first element and is ignored.
    const std::vector<std::pair<std::string, CvxMatrixXd>> resets = {
        {"zero", m({0, 5})}, {"two", m({2})}, {"nan", m({nan})}, {"empty", BlockTest::Empty}};
    std::vector<Case> cases;
    for (const auto& reset : resets)
    {
        const bool clears = reset.first == "two" || reset.first == "nan";
        const CvxMatrixXd& third = clears ? restarted[2] : running[2];
        // The reset arrives in a pass of its own, stamped 2.5, which must send no output. Whether
        // it worked shows only in the third sample.
        cases.push_back(
            {reset.first,
             "FilterChebyshev",
             {{"Order", "3"}, {"LowRelativeCutOffFreq", "0.2"}, {"MatchedZ-Transform", "0"}},
             {{{{"in", signal[0], 1.0}}, {{"out", running[0], 1.0}}},
              {{{"in", signal[1], 2.0}}, {{"out", running[1], 2.0}}},
              {{{"reset", reset.second, 2.5}}, {none("out")}},
              {{{"in", signal[2], 3.0}}, {{"out", third, 3.0}}}}});
    }
    // The command clears once, like a value on "reset".
    cases.push_back(
        {"command",
         "FilterChebyshev",
         {{"Order", "3"}, {"LowRelativeCutOffFreq", "0.2"}, {"MatchedZ-Transform", "0"}},
         {{{{"in", signal[0], 1.0}}, {{"out", running[0], 1.0}}},
          {{{"in", signal[1], 2.0}}, {{"out", running[1], 2.0}}},
          {{{"in", signal[2], 3.0}}, {{"out", restarted[2], 3.0}}, {"Reset"}}}});
    // The command case gives "Reset" in the same pass as the third sample, and that sample must
    // already be filtered from a cleared state.
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

// Goes from a sound design to a degenerate one and back, counting the log line on the way.
TEST(IirDesignerBlocksTest, reportsADegenerateDesignOnceAndStillFilters)
{
    // The name of the block stands in brackets before the message, so the name given at creation
    // has to match this text.
    const std::string line = "[elliptic] Degenerate filter design: check the cut-off frequencies.";
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create("FilterEllipticV1", "elliptic");
    block.feed("in", m({1.0}), 1.0);
    harness.pass();
    ASSERT_TRUE(block.output("out").has_value());
    // The default low-pass design is sound, so the count taken further down cannot include a
    // report from this stage.
    EXPECT_TRUE(std::isfinite(block.output("out")->value(0, 0)));
    // Switching a new block to a band mode gives equal edges.
    block.set("Mode", "2");
    // Both edges are now 0.05. Two samples pass through this one design, so a report for each
    // sample instead of each design would raise the count to 2.
    for (double t : {2.0, 3.0})
    {
        block.feed("in", m({1.0}), t);
        harness.pass();
        ASSERT_TRUE(block.output("out").has_value());
    }
    // The block goes on sending an output for each sample, but the equal edges make its value
    // infinite or nan.
    EXPECT_FALSE(std::isfinite(block.output("out")->value(0, 0)));
    const std::vector<std::string> log = harness.logTexts();
    // The line is searched for within each entry, so other text around it in the log does not
    // matter.
    EXPECT_EQ(1, std::count_if(log.begin(), log.end(),
                               [&](const std::string& text)
                               { return text.find(line) != std::string::npos; }));
    // A sound design reports nothing more.
    block.set("HighRelFreq", "0.3");
    block.feed("in", m({1.0}), 4.0);
    harness.pass();
    // A single infinite or nan coefficient would make the sum non-finite too, so this one check
    // covers both rows.
    EXPECT_TRUE(std::isfinite(block.output("coeffs")->value.sum()));
    const std::vector<std::string> after = harness.logTexts();
    // The log still holds the earlier report, so an unchanged count of 1 means that the sound
    // design added none.
    EXPECT_EQ(1, std::count_if(after.begin(), after.end(),
                               [&](const std::string& text)
                               { return text.find(line) != std::string::npos; }));
}

} // namespace
