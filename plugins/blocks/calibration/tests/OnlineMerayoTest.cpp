// The online Merayo block: its fit against numpy, its pass rules, and the
// computer's refusal of a quadric that is not an ellipsoid.
#include "CalibrationTestSupport.h"

#include "BlockTest/OracleTable.h"
#include "BlockTest/PushOrderProbe.h"
#include "BlockTest/PassTable.h"
#include "Weft/Blocks/Calibration/OnlineMerayoComputer.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <gtest/gtest.h>

namespace
{

using namespace CalibrationTest;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Now;
using Weft::Blocks::OnlineMerayoComputer;

// The order is that of the output columns in OnlineMerayo.table, because the fit test compares
// c.outputs[i] with the pin OnlineOutputs[i]. It is not the order in which the block pushes, so
// sorting it that way would compare the wrong matrices.
const char* const OnlineOutputs[] = {"Gain",    "Offset",     "SingularValue",
                                     "vectorP", "CorrMatrix", "Diagnostic"};

// Largest difference relative to the largest element of expected.
double relativeDistance(const CvxMatrixXd& expected, const CvxMatrixXd& actual)
{
    // Eigen needs equal sizes for the subtraction below. HUGE_VAL turns a wrong shape into a
    // failed EXPECT_LT instead of an assertion inside Eigen.
    if (expected.rows() != actual.rows() || expected.cols() != actual.cols())
        return HUGE_VAL;
    // One scale serves the whole matrix, so small elements are judged against the largest one:
    // expected {100, 1} and actual {100, 1.0001} give 1e-4 / 100 = 1e-6. The expected matrix must
    // be non-empty and have a non-zero element.
    return (expected - actual).cwiseAbs().maxCoeff() / expected.cwiseAbs().maxCoeff();
}

TEST(OnlineMerayoTest, FitsTheSphereAsNumpyDoes)
{
    BlockTest::BlockHarness harness(Plugin);
    int checked = 0;
    for (const BlockTest::OracleCase& c :
         BlockTest::readOracleTable(ORACLE_DIR "/OnlineMerayo.table"))
    {
        SCOPED_TRACE(c.where);
        // Each case gets its own block, destroyed at the end of the iteration, so neither settings
        // nor accumulated samples pass from one case to the next.
        BlockTest::TestedBlock& block = harness.create("FilterOnlineMerayo");
        // Properties are set before the first pass, since that is the pass that loads them.
        if (c.name == "equalWeights")
            block.set("ForgettingFactor", "0");
        if (c.name == "axisAligned")
            block.set("CrossAxisCalib", "0");
        // The first update loads the settings; what it carried is dropped.
        block.feed("in", CvxMatrixXd(0, 3), 1.0);
        harness.pass();
        block.feed("in", *c.inputs[0], 2.0);
        harness.pass();
        for (std::size_t i = 0; i < c.outputs.size(); ++i)
        {
            SCOPED_TRACE(OnlineOutputs[i]);
            // The assertion guards the dereference on the next line: an output without a value
            // ends the test here.
            ASSERT_TRUE(block.output(OnlineOutputs[i]));
            EXPECT_LT(relativeDistance(*c.outputs[i], block.output(OnlineOutputs[i])->value), 1e-8);
        }
        const CvxMatrixXd& gain = block.output("Gain")->value;
        // A gain of 0.01 on each axis brings a sphere of radius 100 to radius 1. This bound checks
        // the fit against the known shape, whereas the loop above checks it against the table.
        EXPECT_LT((gain - 0.01 * CvxMatrixXd::Identity(3, 3)).cwiseAbs().maxCoeff(), 1e-5);
        // Exact comparison is intended: the gain is upper triangular, and the elements below its
        // diagonal are zero, not merely small.
        EXPECT_EQ(0.0, gain(1, 0));
        EXPECT_EQ(0.0, gain(2, 0));
        EXPECT_EQ(0.0, gain(2, 1));
        if (c.name == "axisAligned")
        {
            EXPECT_EQ(0.0, gain(0, 1));
            EXPECT_EQ(0.0, gain(0, 2));
            EXPECT_EQ(0.0, gain(1, 2));
            // Without the cross-axis terms xy, xz and yz, the regressor has 10 - 3 = 7 elements,
            // and the correlation matrix has as many rows.
            EXPECT_EQ(7, block.output("CorrMatrix")->value.rows());
        }
        EXPECT_LT(
            (block.output("Offset")->value - matrix(3, 1, {10, -20, 30})).cwiseAbs().maxCoeff(),
            0.02);
        harness.destroy(block);
        ++checked;
    }
    // A table that yields no cases would let the loop pass without testing anything, so the count
    // is pinned. It has to change when a case is added to the table.
    EXPECT_EQ(3, checked);
}

// The regressor [x^2, y^2, z^2, xy, xz, yz, x, y, z, 1] of a row.
CvxMatrixXd outerOfRegressor(double x, double y, double z)
{
    Eigen::VectorXd q(10);
    // For (1, 2, 3) this is [1, 4, 9, 2, 3, 6, 1, 2, 3, 1]. The element order fixes the layout of
    // the expected CorrMatrix, and the constant 1 makes its last diagonal element 1.
    q << x * x, y * y, z * z, x * y, x * z, y * z, x, y, z, 1;
    return q * q.transpose();
}

TEST(OnlineMerayoTest, PassRules)
{
    const CvxMatrixXd identity = CvxMatrixXd::Identity(3, 3);
    const CvxMatrixXd zeros = CvxMatrixXd::Zero(3, 1);
    // These are the values of a block that has had no data: no correction (zero offset, unit
    // gain), an empty correlation matrix and code 15.
    const std::vector<BlockTest::Expect> initial = {{"Offset", zeros, Now},
                                                    {"Gain", identity, Now},
                                                    {"vectorP", m({1}), Now},
                                                    {"SingularValue", m({1}), Now},
                                                    {"CorrMatrix", BlockTest::Empty, Now},
                                                    {"Diagnostic", m({15}), Now}};
    // Every output is named with none, so a push on any of the six pins fails the pass.
    std::vector<BlockTest::Expect> nothing;
    for (const char* pin : OnlineOutputs)
        nothing.push_back(none(pin));
    const CvxMatrixXd first = outerOfRegressor(1, 2, 3);
    // With a forgetting factor of 0, all samples weigh the same and the matrix is the mean of
    // their outer products: its first element is (1 + 256) / 2 = 128.5.
    const CvxMatrixXd both = (first + outerOfRegressor(4, 5, 6)) / 2;
    // With these settings the sample of the very first pass is kept, unlike in firstSampleDropped,
    // so the reset cases can expect "first" straight away.
    const std::vector<std::pair<std::string, std::string>> equalAndClose = {
        {"ForgettingFactor", "0"}, {"DistanceMinTwoSuccesifPoint", "0"}};

    // In the reset cases, the command also discards the sample arriving in its own pass, hence a
    // zero matrix rather than the second outer product. A value on the "Reset" pin overrides the
    // command: 0 cancels it and both samples count, while 1 resets without any command. In
    // notForced, a flush serves one pass only, and the next is silent again.
    const std::vector<BlockTest::Case> cases = {
        {"initialValues", "FilterOnlineMerayo", {}, {{{}, initial}, {{}, initial}}},
        // Added under the computer's own settings, then emptied by loading
        // the forgetting factor.
        {"firstSampleDropped",
         "FilterOnlineMerayo",
         {},
         {{{{"in", m({100, 0, 0}), 1.0}}, {{"CorrMatrix", CvxMatrixXd::Zero(10, 10), Now}}}}},
        {"twoColumns", "FilterOnlineMerayo", {}, {{{{"in", m({1, 2}), 1.0}}, nothing}}},
        {"notForced",
         "FilterOnlineMerayo",
         {{"ForceFlush", "0"}},
         {{{}, nothing},
          {{}, initial, {"Flush"}},
          {{}, nothing},
          // A failed solve: its code alone, with the sample's time.
          {{{"in", CvxMatrixXd(0, 3), 4.0}},
           {none("Offset"), none("Gain"), none("CorrMatrix"), {"Diagnostic", m({5}), 4.0}}},
          {{}, nothing}}},
        // An initial gain of the wrong shape is taken but changes nothing;
        // one arriving in the pass after a taken one is dropped.
        {"initialGain",
         "FilterOnlineMerayo",
         {},
         {{{{"in", CvxMatrixXd(0, 3), 1.0}}, {{"Diagnostic", m({5}), Now}}},
          {{{"InitGain", matrix(3, 1, {2, 2, 2}), 2.0}},
           {{"Gain", identity, Now}, {"Diagnostic", m({15}), Now}}},
          {{{"InitGain", 2 * identity, 3.0}}, {{"Gain", 2 * identity, Now}}},
          {{{"InitGain", 3 * identity, 4.0}}, {{"Gain", 2 * identity, Now}}},
          {{}, {{"Gain", 2 * identity, Now}}},
          {{{"InitGain", 4 * identity, 6.0}}, {{"Gain", 4 * identity, Now}}},
          {{{"InitOffset", matrix(3, 1, {1, 2, 3}), 7.0}},
           {{"Offset", matrix(3, 1, {1, 2, 3}), Now}}}}},
        {"resetCommand",
         "FilterOnlineMerayo",
         equalAndClose,
         {{{{"in", m({1, 2, 3}), 1.0}}, {{"CorrMatrix", first, Now}}},
          {{{"in", m({4, 5, 6}), 2.0}},
           {{"CorrMatrix", CvxMatrixXd::Zero(10, 10), Now}},
           {"Reset"}}}},
        {"resetCancelledByThePin",
         "FilterOnlineMerayo",
         equalAndClose,
         {{{{"in", m({1, 2, 3}), 1.0}}, {{"CorrMatrix", first, Now}}},
          {{{"Reset", m({0}), 2.0}, {"in", m({4, 5, 6}), 2.0}},
           {{"CorrMatrix", both, Now}},
           {"Reset"}}}},
        {"resetByThePin",
         "FilterOnlineMerayo",
         equalAndClose,
         {{{{"in", m({1, 2, 3}), 1.0}}, {{"CorrMatrix", first, Now}}},
          {{{"Reset", m({1}), 2.0}, {"in", m({4, 5, 6}), 2.0}},
           {{"CorrMatrix", CvxMatrixXd::Zero(10, 10), Now}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases);

    BlockTest::TestedBlock& block = harness.create("FilterOnlineMerayo", "ranges");
    // The range is closed: the cases above set the same property to its lower bound, 0.
    BlockTest::expectFailure([&] { block.set("ForgettingFactor", "1.5"); }, "Out of range",
                             "1.5 does not fit in [0;1], (step : 1e-09)");
}

TEST(OnlineMerayoTest, PushOrderAndPushesAfterASuccess)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterOnlineMerayo");
    // All probes write to this one list, which is what makes the order between different pins
    // visible.
    std::vector<std::string> pushes;
    // The pins hold on to the probes by reference, so each probe lives on the heap: growth of the
    // vector moves the pointers and leaves the probes where they are.
    std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> probes;
    for (const char* pin : OnlineOutputs)
    {
        probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(pin, pushes));
        block.filter().getOutputPin(pin).addTarget(*probes.back());
    }
    block.feed("in", CvxMatrixXd(0, 3), 1.0);
    harness.pass();
    // "Diagnostic" comes twice: the failed solve on the empty input pushes its code at once, then
    // the forced flush pushes all six pins with "Diagnostic" last.
    EXPECT_EQ((std::vector<std::string>{"Diagnostic", "Offset", "Gain", "vectorP", "SingularValue",
                                        "CorrMatrix", "Diagnostic"}),
              pushes);

    // Not forced: a success pushes everything, a failure its code only.
    block.set("ForceFlush", "0");
    const BlockTest::OracleCase oracle =
        BlockTest::readOracleTable(ORACLE_DIR "/OnlineMerayo.table").at(0);
    // Cleared so that the count below covers this pass alone.
    pushes.clear();
    block.feed("in", *oracle.inputs[0], 2.0);
    harness.pass();
    EXPECT_EQ(7u, pushes.size());
    EXPECT_EQ(1.0, block.output("Diagnostic")->value(0, 0));
    EXPECT_LT(
        (block.output("Gain")->value - 0.01 * CvxMatrixXd::Identity(3, 3)).cwiseAbs().maxCoeff(),
        1e-5);
    pushes.clear();
    harness.pass();
    EXPECT_TRUE(pushes.empty());
    // The harness is declared before the probes and therefore outlives them. The probes are
    // detached here so that no pin keeps a reference to a destroyed target.
    for (std::size_t i = 0; i < probes.size(); ++i)
        block.filter().getOutputPin(OnlineOutputs[i]).removeTarget(*probes[i]);
}

TEST(OnlineMerayoTest, AHyperboloidIsNoCalibration)
{
    // Points of x^2 + y^2 + z^2 + 3xy = 1, an indefinite quadric.
    CvxMatrixXd samples(0, 3);
    // Steps of 0.25 and 0.5 are exact in binary, so the end values are reached: 13 values of u
    // times 13 angles give 169 samples.
    for (double u = -1.5; u <= 1.5; u += 0.25)
        for (double angle = 0; angle < 6.2; angle += 0.5)
        {
            // Along the eigenvectors (1, 1, 0)/sqrt2 (eigenvalue 2.5),
            // (1, -1, 0)/sqrt2 (eigenvalue -0.5) and z (eigenvalue 1):
            // 2.5 a^2 - 0.5 b^2 + c^2 = 1.
            const double b = u;
            // Choosing r this way puts every point on the surface: 2.5 a^2 + c^2 = r^2, and taking
            // away 0.5 b^2 leaves 1. With b = 1 and angle 0, r^2 = 1.5 and a^2 = 0.6, so 1.5 - 0.5
            // = 1.
            const double r = std::sqrt(1 + 0.5 * b * b);
            const double a = r * std::cos(angle) / std::sqrt(2.5);
            const double c = r * std::sin(angle);
            // A plain resize would not keep the rows already filled.
            samples.conservativeResize(samples.rows() + 1, 3);
            samples.row(samples.rows() - 1) << (a + b) / std::sqrt(2.0), (a - b) / std::sqrt(2.0),
                c;
        }
    OnlineMerayoComputer computer;
    computer.setMinDistance(0);
    ASSERT_TRUE(computer.addSamples(samples));
    // The 1x1 values 7 and 8 are markers that no fit would produce. Finding them unchanged
    // afterwards shows that a failed solve leaves the caller's gain and offset alone.
    CvxMatrixXd gain = matrix(1, 1, {7});
    CvxMatrixXd offset = matrix(1, 1, {8});
    CvxMatrixXd singular, vector;
    EXPECT_EQ(OnlineMerayoComputer::Failed, computer.solve(gain, offset, singular, vector));
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {7}), gain));
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {8}), offset));
}

} // namespace
