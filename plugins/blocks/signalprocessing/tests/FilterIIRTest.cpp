// The IIR filter block: its start from the first input or a fixed value, how
// gain and coefficients from properties and inputs take effect, what it
// refuses and ignores, that it reproduces the designer blocks, and what a
// saved flow keeps of it and of a designer.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "SignalProcessingTestConstants.h"

#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"

#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

// Feeds pin (and in) before the pass.
BlockTest::Pass stepWith(const std::string& pin, const CvxMatrixXd& value, double in, double out,
                         double time)
{
    // All three stamps are the same, so the value on the pin has to be in force, or be ignored, by
    // the time the block filters the sample that comes with it.
    return {{{pin, value, time}, {"in", m({in}), time}}, {{"out", m({out}), time}}};
}

TEST(FilterIIRTest, followsItsPassTables)
{
    // The property text is rows, columns, then the values. Rows run from the oldest sample to the
    // newest, and the single 0 in YCoeffs switches the feedback off, so 6 then 2 gives 0.5 * 6 +
    // 0.5 * 2 = 4.
    const std::vector<std::pair<std::string, std::string>> twoTapAverage = {
        {"XCoeffs", "1 2 0.5 0.5"}, {"YCoeffs", "1 1 0"}};
    // Each expected value follows from y = sum of X * x / gain + sum of Y * y, after a start that
    // fills both histories. In firstValue mode x history holds the divided input but y history the
    // raw one: in newGainRefills the gain becomes 2 (the 9 is not used), so input 2 gives 2 / 2 +
    // 2 = 3, and then 4 / 2 + 3 = 5. In resetRefills a nonzero number or nan refills, while 0 and
    // an empty matrix leave the sum running: 1 + 6 = 7 after the 0, but 1 + 1 = 2 after the nan.
    const std::vector<Case> cases = {
        // The defaults, applied at the first pass: a running sum whose state
        // holds the first input.
        {"runningSum", "FilterIIR", {}, {step(1, 2, 1), step(2, 4, 2), step(3, 7, 3)}},
        {"emptyInputKeepsTheState",
         "FilterIIR",
         {},
         {step(1, 2, 1), {{{"in", BlockTest::Empty, 2}}, {none("out")}}, step(3, 5, 3)}},
        {"fixedValueStart",
         "FilterIIR",
         {{"InitMode", "1"}, {"InitValue", "2"}, {"XCoeffs", "1 2 0.5 0.5"}, {"YCoeffs", "1 1 0"}},
         {step(2, 2, 1), step(2, 2, 2), step(4, 3, 3)}},
        {"firstValueTwoTapAverage", "FilterIIR", twoTapAverage, {step(6, 6, 1), step(2, 4, 2)}},
        {"gainDivides",
         "FilterIIR",
         {{"Gain", "4"}, {"InitMode", "1"}},
         {step(8, 2, 1), step(4, 3, 2)}},
        // A new value on "gain" refills from the next input; an equal one
        // does not.
        {"equalGainKeepsTheState",
         "FilterIIR",
         {},
         {step(1, 2, 1), stepWith("gain", m({1}), 2, 4, 2), step(3, 7, 3)}},
        {"newGainRefills",
         "FilterIIR",
         {},
         {step(1, 2, 1), stepWith("gain", m({2, 9}), 2, 3, 2), step(4, 5, 3)}},
        {"emptyGainIgnored",
         "FilterIIR",
         {},
         {step(1, 2, 1), stepWith("gain", BlockTest::Empty, 2, 4, 2)}},
        {"twoRowsIgnored",
         "FilterIIR",
         {},
         {step(1, 2, 1), stepWith("coeffsX", matrix(2, 1, {0.5, 0.5}), 2, 4, 2), step(3, 7, 3)}},
        {"noColumnsIgnored",
         "FilterIIR",
         {},
         {step(1, 2, 1), stepWith("coeffsY", matrix(1, 0, {}), 2, 4, 2), step(3, 7, 3)}},
        {"sameRowIgnored", "FilterIIR", {}, {step(1, 2, 1), stepWith("coeffsX", m({1}), 2, 4, 2)}},
        {"coefficientsFromPins",
         "FilterIIR",
         {},
         {step(1, 2, 1),
          {{{"coeffsX", m({0.5, 0.5}), 2}, {"coeffsY", m({0}), 2}, {"in", m({6}), 2}},
           {{"out", m({6}), 2}}},
          step(2, 4, 3)}},
        {"resetRefills",
         "FilterIIR",
         {},
         {step(1, 2, 1),
          stepWith("reset", m({2}), 3, 6, 2),
          stepWith("reset", m({0}), 1, 7, 3),
          stepWith("reset", m({nan}), 1, 2, 4),
          stepWith("reset", BlockTest::Empty, 1, 3, 5),
          {{{"in", m({1}), 6}}, {{"out", m({2}), 6}}, {"Reset"}}}},
        // A change of mode or value alone waits for the next refill.
        {"initModeAtTheNextRefill",
         "FilterIIR",
         {},
         {step(1, 2, 1),
          {{{"in", m({1}), 2}}, {{"out", m({3}), 2}}, {}, {{"InitMode", "1"}}},
          {{{"in", m({1}), 3}}, {{"out", m({4}), 3}}, {}, {{"InitValue", "5"}}},
          {{{"in", m({1}), 4}}, {{"out", m({6}), 4}}, {"Reset"}}}},
        {"newShapeRefills",
         "FilterIIR",
         {},
         {step(1, 2, 1), {{{"in", m({1, 3}), 2}}, {{"out", m({2, 6}), 2}}}}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

// Feeds the three setting pins without "in", then reads the properties back. Two later samples
// show that the block filters with the copied values and that the copying does not itself count as
// another change.
TEST(FilterIIRTest, copiesValuesFromItsInputsIntoItsProperties)
{
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create("FilterIIR");
    // No sample arrives in this pass, so the refill that these values ask for stays pending until
    // the first "in".
    block.feed("gain", m({2.5}), 1);
    block.feed("coeffsX", m({0.25, 0.75}), 1);
    block.feed("coeffsY", m({0.5, 0}), 1);
    harness.pass();
    EXPECT_EQ("2.5", block.get("Gain"));
    EXPECT_EQ("1 2 0.25 0.75", block.get("XCoeffs"));
    EXPECT_EQ("1 2 0.5 0", block.get("YCoeffs"));
    // What came from the pins is in use. The start holds x 5 / 2.5 and y 5:
    // 0.25 * 2 + 0.75 * 2 + 0.5 * 5.
    block.feed("in", m({5}), 2);
    harness.pass();
    // The gain divides only what goes into the x history. If the y history were filled with 5 /
    // 2.5 as well, the result would be 0.5 + 1.5 + 1 = 3 instead of 4.5.
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), m({4.5}), 2));
    // Not refilled again by the properties' echo: 0.25 * 2 + 0.75 * 4 + 0.5 * 5.
    block.feed("in", m({10}), 3);
    harness.pass();
    // The new x, 10 / 2.5 = 4, meets the last coefficient 0.75, which shows that the newest sample
    // stands last in a row. The feedback 0.5 likewise meets the older y, 5, and the 0 meets 4.5. A
    // second refill would give 0.25 * 4 + 0.75 * 4 + 0.5 * 10 = 9.
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), m({6}), 3));
}

// A property refuses with an error the shapes that the coefficient pins ignore silently. InitValue
// can be written only while InitMode is 1.
TEST(FilterIIRTest, refusesCoefficientsOffTheFirstRowAndGuardsInitValue)
{
    // The texts tried are two rows of one value, one row without columns, an empty matrix and
    // three rows of two: a valid row needs exactly one row and at least one column.
    const std::string message = "Coefficients must be specified on first matrix row.";
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create("FilterIIR");
    for (const char* property : {"XCoeffs", "YCoeffs"})
        for (const char* text : {"2 1 1 1", "1 0", "0 0", "3 2 1 2 3 4 5 6"})
        {
            SCOPED_TRACE(std::string(property) + " " + text);
            BlockTest::expectFailure([&] { block.set(property, text); }, "Bad data format",
                                     message);
            // A refused text must leave the default row in place, so that the block still has
            // usable coefficients.
            EXPECT_EQ("1 1 1", block.get(property));
        }
    EXPECT_EQ("0", block.get("InitMode"));
    EXPECT_FALSE(block.filter().getProperty("InitValue").isWritable());
    BlockTest::expectFailure([&] { block.set("InitValue", "3"); }, "No permission",
                             "Property 'InitValue' is not writable");
    // The change of mode unlocks the property at once, without a pass in between.
    block.set("InitMode", "1");
    EXPECT_TRUE(block.filter().getProperty("InitValue").isWritable());
    block.set("InitValue", "3");
    EXPECT_EQ("3", block.get("InitValue"));
    // Going back to the first mode must lock InitValue again, so the permission follows the
    // current mode and not just the first change.
    block.set("InitMode", "0");
    EXPECT_FALSE(block.filter().getProperty("InitValue").isWritable());
}

// One designer configuration. The mode is the number behind the "Mode" property, and 1 << mode is
// the band bit that the design core takes: 1, 2, 4 or 8.
struct Design
{
    const char* type;
    int mode;
    bool matchedZ;
};

// Bessel, Butterworth and Chebyshev designs through FilterIIR fed with the
// designer's gain and rows: row 0 cut to the numerator's length, row 1
// without its last -1, a zero start.
TEST(FilterIIRTest, reproducesTheDesignerBlocksFromTheirPublishedDesigns)
{
    // Three types, four modes and two transforms give 24 designs.
    std::vector<Design> designs;
    for (const char* type : {"FilterBessel", "FilterButterworthV2", "FilterChebyshev"})
        for (int mode = 0; mode < 4; ++mode)
            for (bool matchedZ : {false, true})
                designs.push_back({type, mode, matchedZ});
    // The fixed seed repeats the same engine sequence in every run, so a failing step can be run
    // again.
    std::mt19937 random(12104);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    BlockTest::Match match;
    // The two blocks may add their terms in a different order, so the outputs are compared up to
    // rounding and not bit for bit.
    match.tolerance = 1e-12;
    BlockTest::BlockHarness harness(Internal);
    for (const Design& d : designs)
    {
        SCOPED_TRACE(std::string(d.type) + " mode " + std::to_string(d.mode) +
                     (d.matchedZ ? " matched-z" : " bilinear"));
        BlockTest::TestedBlock& designer = harness.create(d.type, "designer");
        // Mode goes first because the upper edge can be written only in modes 2 and 3.
        designer.set("Mode", std::to_string(d.mode));
        designer.set("Order", "3");
        designer.set("LowRelativeCutOffFreq", "0.15");
        // In modes 0 and 1 the upper edge is read-only, and setting it would fail the test with
        // "No permission".
        if (d.mode >= 2)
            designer.set("HighRelativeCutOffFreq", "0.4");
        designer.set("MatchedZ-Transform", d.matchedZ ? "1" : "0");
        BlockTest::TestedBlock& iir = harness.create("FilterIIR", "iir");
        // InitValue stays at its default 0, so both histories start with zeros, as the designer's
        // own filter does. The other mode would fill them from the first input and the outputs
        // would differ from the first step on.
        iir.set("InitMode", "1");
        for (int t = 0; t < 40; ++t)
        {
            // Six independent channels in a 3 by 2 matrix. The element number e maps to row e / 2
            // and column e % 2, so 3 is row 1, column 1.
            CvxMatrixXd input(3, 2);
            for (Eigen::Index e = 0; e < input.size(); ++e)
                input(e / 2, e % 2) = uniform(random);
            designer.feed("in", input, t);
            // This pass lets the designer publish its design and its output. FilterIIR can be fed
            // only afterwards, so each step takes two passes.
            harness.pass();
            if (t == 0)
            {
                // The numerator's length from the design core.
                const auto band = static_cast<std::uint32_t>(1 << d.mode);
                // Bessel serves for all three types because only the numerator's length is read.
                // That holds as long as the length depends on band, order and transform and not on
                // the prototype.
                Weft::Blocks::PrototypeIirDesigner core(Weft::Blocks::IirPrototype::Bessel, band, 3,
                                                        d.matchedZ, 0.15, 0.4);
                // The zero sample makes the core compute its design, so the filter call has to
                // come before the coefficients are read.
                core.filter(m({0}));
                const auto nb = static_cast<Eigen::Index>(core.getXCoefficients().size());
                const CvxMatrixXd& coeffs = designer.output("coeffs")->value;
                // A last entry of -1 shows that row 1 fills the whole width without padding. It
                // belongs to the current output, so cutting off one column leaves exactly the
                // feedback terms.
                ASSERT_EQ(-1.0, coeffs(1, coeffs.cols() - 1));
                iir.feed("gain", designer.output("gain")->value, t);
                // The padding zeros have to go, since the last entry of a row weighs the newest
                // sample. A numerator b0 left as "b0 0" would apply b0 to the previous input and
                // delay the output by one step.
                iir.feed("coeffsX", coeffs.row(0).head(nb), t);
                iir.feed("coeffsY", coeffs.row(1).head(coeffs.cols() - 1), t);
            }
            // The first sample goes in together with the gain and the rows, so the refill they
            // cause happens before any output is compared.
            iir.feed("in", input, t);
            harness.pass();
            // The designer has two recorded entries per step, one for each pass, and its output
            // stands in the first: step 3 compares with entry 6.
            ASSERT_TRUE(BlockTest::isOutput(iir.output("out"),
                                            designer.outputs("out")[2 * t]->value, t, match))
                << "step " << t;
        }
        // The next design creates both blocks again under the same names.
        harness.destroy(iir);
        harness.destroy(designer);
    }
}

// Writes a flow with a designer and a FilterIIR to a temporary file, reads it into a second
// harness and compares the property texts.
TEST(FilterIIRTest, aSavedFlowKeepsTheBandEdgesAndTheCoefficients)
{
    Poco::TemporaryFile file;
    {
        // The inner scope ends the first harness before the second is built, so the values read
        // back can come only from the file.
        BlockTest::BlockHarness harness(Internal);
        BlockTest::TestedBlock& designer = harness.create("FilterButterworthV2", "designer");
        // Band mode comes first to unlock the upper edge. The lower edge 0.2 then lifts the upper
        // one from 0.1 to 0.2, and the next line moves it to 0.3.
        designer.set("Mode", "2");
        designer.set("LowRelativeCutOffFreq", "0.2");
        designer.set("HighRelativeCutOffFreq", "0.3");
        BlockTest::TestedBlock& iir = harness.create("FilterIIR", "iir");
        // InitMode has to be 1 before InitValue accepts a text.
        iir.set("InitMode", "1");
        iir.set("InitValue", "2.5");
        iir.set("Gain", "3");
        iir.set("XCoeffs", "1 3 0.25 0.5 0.25");
        iir.set("YCoeffs", "1 2 -0.5 0.75");
        // The feeders and recorders are not saved: nor are their links.
        for (const char* pin : {"in", "reset", "out", "gain", "coeffs"})
            designer.unlink(pin);
        for (const char* pin : {"in", "gain", "coeffsX", "coeffsY", "reset", "out"})
            iir.unlink(pin);
        Weft::Core::FlowManagerWriter writer(harness.getFlowManager());
        writer.write(file.path());
    }
    BlockTest::BlockHarness harness(Internal);
    Weft::Core::FlowManagerReader reader(harness.getFlowManager());
    // The loaded flow may get a new name if its own is taken, so the test asks the reader for the
    // name instead of assuming it.
    reader.setManagerImportMode(Weft::Core::FlowManagerReader::RenameIfExists);
    reader.read(file.path());
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(reader.getErrors().empty()) << reader.getErrors().front();
    const std::vector<std::string>& flows = reader.getCreatedFilterMgrNames();
    ASSERT_EQ(1u, flows.size());
    Weft::Core::FilterManager& flow = harness.getFlowManager().getFilterManager(flows[0]);
    const Weft::Core::Filter& designer = flow.getFilter("designer");
    EXPECT_EQ("2", designer.getProperty("Mode").serialize());
    EXPECT_EQ("0.2", designer.getProperty("LowRelativeCutOffFreq").serialize());
    // The upper edge, like InitValue below, is read-only in the default mode. Its value coming
    // back shows that loading gets past that lock and that no edge callback has moved it.
    EXPECT_EQ("0.3", designer.getProperty("HighRelativeCutOffFreq").serialize());
    const Weft::Core::Filter& iir = flow.getFilter("iir");
    EXPECT_EQ("1", iir.getProperty("InitMode").serialize());
    EXPECT_EQ("2.5", iir.getProperty("InitValue").serialize());
    EXPECT_EQ("3", iir.getProperty("Gain").serialize());
    // The three values with their row and column counts must return as the same text; the default
    // would be "1 1 1".
    EXPECT_EQ("1 3 0.25 0.5 0.25", iir.getProperty("XCoeffs").serialize());
    EXPECT_EQ("1 2 -0.5 0.75", iir.getProperty("YCoeffs").serialize());
}

} // namespace
