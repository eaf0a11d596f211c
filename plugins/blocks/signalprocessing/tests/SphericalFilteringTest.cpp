// The spherical filtering block pass by pass: a rotating sensor whose field
// stays put in the Earth frame, smoothing of noisy triads without lag, a
// still sensor, and one table for the inputs' rules, cut-offs and stamps.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "BlockTest/PushOrderProbe.h"
#include "SignalProcessingTestConstants.h"

#include "Weft/Blocks/SignalProcessing/SphericalFilterState.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace SignalProcessingTest;

using BlockTest::Feed;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::within;

// Drives the spherical filtering block with gyro, accelerometer and magnetometer rows and checks
// its nine outputs. Short scenarios are written as FilterCase tables that run() plays, one new
// block per case; the long rotations and the push order drive a block directly. Expected values
// rest on rz(), the turn the block should have integrated from the gyro, and on seenTurned(),
// which gives the sensor's view of a vector fixed in the Earth frame. The block keeps its
// rotation, filter values and last stamp between passes, so passes within a case depend on those
// before them.
const char* const Type = "FilterSphericalFiltering";
// The sequence matters: the push order test compares it with the order in which the outputs are
// flushed.
const std::vector<std::string> Outputs = {
    "3a_filtered",      "3m_filtered", "3a_Terre", "3m_Terre", "3a_Terrefiltered",
    "3m_Terrefiltered", "Rot_Gyro",    "Fc",       "Temp"};

// Turns a column vector by theta about z, from x towards y: rz(pi / 2) takes (1, 0, 0) to (0, 1,
// 0).
CvxMatrixXd rz(double theta)
{
    return matrix(
        3, 3, {std::cos(theta), -std::sin(theta), 0, std::sin(theta), std::cos(theta), 0, 0, 0, 1});
}

// Rz(theta)^T v as a row: v seen from a sensor turned by theta about z.
CvxMatrixXd seenTurned(double theta, const CvxMatrixXd& v)
{
    // A row times the matrix equals the transposed matrix times the column, which is the inverse
    // turn. At pi / 2, (1, 0, 0) becomes (0, -1, 0).
    return v * rz(theta);
}

// The horizontal part changes in the sensor's view as it turns, whereas Up lies on the axis of
// rotation and looks the same at any angle.
const CvxMatrixXd Field = m({0.5, 0, 0.866});
const CvxMatrixXd Up = m({0, 0, 1});

// A pass: what is fed and set, and the outputs that must be flushed with
// these values (within 1e-12) or not at all.
struct FilterStep
{
    std::vector<Feed> feeds;
    std::vector<std::pair<std::string, CvxMatrixXd>> expects;
    // The stamp that all nine outputs must carry; it is not looked at when sends is false.
    double time = 0.0;
    // When false, none of the outputs may appear, and expects has to stay empty because its loop
    // still asks for values.
    bool sends = true;
    // Sent before the feeds of the same pass, so a "Reset" acts on what earlier passes left and
    // this pass already starts in the new frame.
    std::vector<std::string> commands = {};
};

struct FilterCase
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> properties;
    // Played in order on a single block, so later steps see the rotation and filter values of
    // earlier ones.
    std::vector<FilterStep> steps;
};

// Rates about the three axes in radians per second: the block multiplies them by the time step to
// get its angle.
Feed gyro(double x, double y, double z, double time)
{
    return {"3g", m({x, y, z}), time};
}

void run(const std::vector<FilterCase>& cases)
{
    BlockTest::BlockHarness harness(Internal);
    for (const FilterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = harness.create(Type, c.name);
        for (const auto& property : c.properties)
            block.set(property.first, property.second);
        int index = 0;
        for (const FilterStep& step : c.steps)
        {
            SCOPED_TRACE("pass " + std::to_string(++index));
            for (const std::string& command : step.commands)
                block.command(command);
            for (const Feed& feed : step.feeds)
                block.feed(feed.pin, feed.value, feed.time);
            harness.pass();
            // All outputs are checked in each pass, also those a step names no value for, so a
            // missing or wrongly stamped output shows up.
            for (const std::string& output : Outputs)
            {
                SCOPED_TRACE(output);
                if (!step.sends)
                {
                    EXPECT_TRUE(BlockTest::isNoOutput(block.output(output)));
                    continue;
                }
                // The value is dereferenced next, so a missing output has to end the run here.
                ASSERT_TRUE(block.output(output).has_value());
                EXPECT_EQ(step.time, block.output(output)->time);
            }
            for (const auto& expect : step.expects)
            {
                SCOPED_TRACE(expect.first);
                ASSERT_TRUE(block.output(expect.first).has_value());
                EXPECT_TRUE(BlockTest::matricesMatch(
                    expect.second, block.output(expect.first)->value, within(1e-12)));
            }
        }
        // Only the block of the current case exists in the shared harness, so passes of later
        // cases do not reach it.
        harness.destroy(block);
    }
}

TEST(SphericalFilteringTest, aRotatingSensorKeepsItsFieldInTheEarthFrame)
{
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create(Type);
    for (int k = 1; k <= 1000; ++k)
    {
        SCOPED_TRACE("sample " + std::to_string(k));
        // A rate of 0.5 over steps of 0.01 s adds 0.005 per sample. This holds from the first
        // sample on, as the default period used without an earlier stamp is 0.01 too.
        const double theta = 0.005 * k;
        const CvxMatrixXd mag = seenTurned(theta, Field);
        block.feed("3g", m({0, 0, 0.5}), 0.01 * k);
        block.feed("3a", Up, 0.01 * k);
        block.feed("3m", mag, 0.01 * k);
        harness.pass();
        // The fed vectors are constant in the Earth frame, so the filter has nothing to smooth and
        // only rounding is allowed for, even after 1000 integrated steps.
        const BlockTest::Match match = within(1e-12);
        ASSERT_TRUE(BlockTest::isOutput(block.output("3m_filtered"), mag, 0.01 * k, match));
        ASSERT_TRUE(BlockTest::isOutput(block.output("3m_Terre"), Field, 0.01 * k, match));
        ASSERT_TRUE(BlockTest::isOutput(block.output("3m_Terrefiltered"), Field, 0.01 * k, match));
        ASSERT_TRUE(BlockTest::isOutput(block.output("3a_filtered"), Up, 0.01 * k, match));
        ASSERT_TRUE(BlockTest::isOutput(block.output("Rot_Gyro"), rz(theta), 0.01 * k, match));
    }
}

TEST(SphericalFilteringTest, smoothsNoiseWithoutLaggingBehindTheRotation)
{
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create(Type);
    block.set("Filter Gain", "0.05");
    // The fixed seed gives the same noise in each run, so the error ratio does not vary between
    // runs.
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0.0, 0.01);
    double inputError = 0.0;
    double filteredError = 0.0;
    for (int k = 1; k <= 1000; ++k)
    {
        const double theta = 0.005 * k;
        const CvxMatrixXd acc = seenTurned(theta, m({0.6, 0, 0.8}));
        const CvxMatrixXd mag = seenTurned(theta, Field);
        // Elements of a braced list are evaluated from left to right, which fixes which draw goes
        // to which axis.
        const CvxMatrixXd noisyAcc = acc + m({noise(random), noise(random), noise(random)});
        const CvxMatrixXd noisyMag = mag + m({noise(random), noise(random), noise(random)});
        block.feed("3g", m({0, 0, 0.5}), 0.01 * k);
        block.feed("3a", noisyAcc, 0.01 * k);
        block.feed("3m", noisyMag, 0.01 * k);
        harness.pass();
        // The first half lets the filter settle from its noisy first sample and is left out of
        // both sums.
        if (k <= 500)
            continue;
        // Both errors are measured against the noise-free vectors at the current angle, so an
        // output trailing the rotation would count as error just like remaining noise.
        inputError += (noisyAcc - acc).squaredNorm() + (noisyMag - mag).squaredNorm();
        filteredError += (block.output("3a_filtered")->value - acc).squaredNorm() +
                         (block.output("3m_filtered")->value - mag).squaredNorm();
    }
    // Both sums cover the same 500 samples, so their roots compare as RMS errors without dividing
    // by the count.
    EXPECT_LT(std::sqrt(filteredError), std::sqrt(inputError) / 4);
}

TEST(SphericalFilteringTest, aStillSensorPassesItsVectorsUnchanged)
{
    const CvxMatrixXd acc = m({0, 0.6, 0.8});
    const CvxMatrixXd mag = m({1, 0, 0});
    std::vector<FilterStep> steps;
    // Starting at k = 0 also covers a first stamp of 0. With no rotation the sensor and Earth
    // frames coincide, so each vector must come out alike in both.
    for (int k = 0; k < 20; ++k)
        steps.push_back({{gyro(0, 0, 0, k * 0.01), {"3a", acc, k * 0.01}, {"3m", mag, k * 0.01}},
                         {{"3a_filtered", acc},
                          {"3m_filtered", mag},
                          {"3a_Terre", acc},
                          {"3m_Terrefiltered", mag},
                          {"Rot_Gyro", CvxMatrixXd::Identity(3, 3)},
                          {"Fc", m({0.0001, 0.0001})}},
                         k * 0.01});
    run({{"still", {}, steps}});
}

// In "stampsGiveTheStep" the rate is 1, so the angle equals the elapsed time: 0.01 by default,
// plus 0 for the equal stamp, plus 0.01 for the earlier one, plus 0.5 from 4.0 to 4.5, which makes
// 0.52. With "Use Timestamp" set, a Frequency of 10 leaves the first step at 0.01 instead of 0.1.
TEST(SphericalFilteringTest, followsItsInputRulesCutOffsAndStamps)
{
    const CvxMatrixXd x = m({1, 0, 0});
    const CvxMatrixXd y = m({0, 1, 0});
    const CvxMatrixXd quarter = rz(pi / 2);
    // A single element serves both filters, as "givenCutOffs" shows. A given 0.0347 comes out
    // unrounded, while an adaptive cut-off is rounded to one digit.
    const CvxMatrixXd half = m({0.5});
    // A gyro of two or four elements yields no output, but a 3x1 column is accepted. In
    // "magPerturbedForOnePass" the perturbed y shows in "3m_Terre" without entering the filter:
    // the next mean is (0.5, 0.5, 0), from the held x and the new y. After "Reset" the filtered
    // values are y at once, so the filter history goes along with the rotation. A "reset" input of
    // 0 changes nothing, and 1 restarts: before it the angle is pi / 200 from the first default
    // step plus pi / 2.
    const std::vector<FilterCase> cases = {
        {"gyroOfTwoOrFourElements",
         {},
         {{{{"3g", m({0, 0}), 1.0}, {"3a", x, 1.0}}, {}, 0.0, false},
          {{{"3g", m({0, 0, 0, 0}), 2.0}, {"3a", x, 2.0}}, {}, 0.0, false},
          {{{"3g", matrix(3, 1, {0, 0, 0}), 3.0}}, {{"Rot_Gyro", rz(0)}}, 3.0}}},
        // A "3a" of two elements: the last one, turned into the Earth frame,
        // and the filter holding its Earth-frame value.
        {"accOfAnotherSizeIsAbsent",
         {},
         {{{gyro(0, 0, 0, 0.0), {"3a", x, 0.0}}, {{"3a_filtered", x}}, 0.0},
          {{gyro(0, 0, pi / 2, 1.0), {"3a", m({0, 1}), 1.0}},
           {{"3a_Terre", y}, {"3a_Terrefiltered", x}, {"3a_filtered", m({0, -1, 0})}},
           1.0}}},
        // A cut-off of 0.5 makes the filter the mean of the last two inputs.
        {"magPerturbedForOnePass",
         {},
         {{{gyro(0, 0, 0, 0.0), {"3m", x, 0.0}, {"Fc (optional)", half, 0.0}},
           {{"3m_Terrefiltered", x}},
           0.0},
          {{gyro(0, 0, 0, 1.0),
            {"3m", y, 1.0},
            {"Fc (optional)", half, 1.0},
            {"isMagPerturbed", m({1}), 1.0}},
           {{"3m_Terre", y}, {"3m_Terrefiltered", x}, {"3m_filtered", x}},
           1.0},
          {{gyro(0, 0, 0, 2.0), {"3m", y, 2.0}, {"Fc (optional)", half, 2.0}},
           {{"3m_Terrefiltered", m({0.5, 0.5, 0})}},
           2.0}}},
        {"givenCutOffs",
         {},
         {{{gyro(0, 0, 0, 1.0), {"Fc (optional)", m({0.0347}), 1.0}},
           {{"Fc", m({0.0347, 0.0347})}},
           1.0},
          {{gyro(0, 0, 0, 2.0), {"Fc (optional)", m({0.1, 0.2}), 2.0}},
           {{"Fc", m({0.1, 0.2})}},
           2.0},
          {{gyro(0, 0, 0, 3.0), {"Fc (optional)", matrix(2, 1, {0.3, 0.4}), 3.0}},
           {{"Fc", m({0.3, 0.4})}},
           3.0},
          // Three elements give no pair: the adaptive cut-off goes on from
          // (0.3, 0.4) towards 0.0001, rounded: (0.7 K G + 0.3) / 1.7 and
          // (0.7 K G + 0.4) / 1.7 both give 0.2.
          {{gyro(0, 0, 0, 4.0), {"Fc (optional)", m({0.1, 0.2, 0.3}), 4.0}},
           {{"Fc", m({0.2, 0.2})}},
           4.0}}},
        {"reducedTo0.03",
         {{"Filter Gain", "0.347"}},
         {{{gyro(0, 0, 0, 1.0)}, {{"Fc", m({0.03, 0.03})}}, 1.0}}},
        {"reducedTo0.04",
         {{"Filter Gain", "0.372"}},
         {{{gyro(0, 0, 0, 1.0)}, {{"Fc", m({0.04, 0.04})}}, 1.0}}},
        {"reducedTo0.01",
         {{"Filter Gain", "0.096"}},
         {{{gyro(0, 0, 0, 1.0)}, {{"Fc", m({0.01, 0.01})}}, 1.0}}},
        {"componentsClampedTo1.1",
         {},
         {{{gyro(0, 0, 0, 1.0), {"3a", m({1.5, -2, 0.5}), 1.0}},
           {{"3a_Terre", m({1.1, -1.1, 0.5})}, {"3a_filtered", m({1.1, -1.1, 0.5})}},
           1.0}}},
        // Equal stamps: no rotation; an earlier stamp: the default period.
        {"stampsGiveTheStep",
         {},
         {{{gyro(0, 0, 1, 5.0)}, {{"Rot_Gyro", rz(0.01)}}, 5.0},
          {{gyro(0, 0, 1, 5.0)}, {{"Rot_Gyro", rz(0.01)}}, 5.0},
          {{gyro(0, 0, 1, 4.0)}, {{"Rot_Gyro", rz(0.02)}}, 4.0},
          {{gyro(0, 0, 1, 4.5)}, {{"Rot_Gyro", rz(0.52)}}, 4.5}}},
        {"frequencySetsTheDefaultPeriod",
         {{"Frequency", "10"}},
         {{{gyro(0, 0, 1, 5.0)}, {{"Rot_Gyro", rz(0.1)}}, 5.0}}},
        {"useTimestampKeepsTheDefaultPeriod",
         {{"Use Timestamp", "1"}, {"Frequency", "10"}},
         {{{gyro(0, 0, 1, 5.0)}, {{"Rot_Gyro", rz(0.01)}}, 5.0}}},
        {"resetCommandStartsANewEarthFrame",
         {},
         {{{gyro(0, 0, 0, 0.0), {"3a", x, 0.0}}, {{"3a_Terre", x}}, 0.0},
          {{gyro(0, 0, pi / 2, 1.0), {"3a", x, 1.0}},
           {{"Rot_Gyro", quarter}, {"3a_Terre", y}},
           1.0},
          {{gyro(0, 0, 0, 2.0), {"3a", y, 2.0}},
           {{"Rot_Gyro", rz(0)}, {"3a_Terre", y}, {"3a_filtered", y}, {"3a_Terrefiltered", y}},
           2.0,
           true,
           {"Reset"}}}},
        {"resetInputStartsANewEarthFrame",
         {},
         {{{gyro(0, 0, pi / 2, 0.0)}, {}, 0.0},
          {{gyro(0, 0, pi / 2, 1.0)}, {{"Rot_Gyro", rz(pi / 2 + pi / 200)}}, 1.0},
          {{gyro(0, 0, 0, 2.0), {"reset", m({0}), 2.0}},
           {{"Rot_Gyro", rz(pi / 2 + pi / 200)}},
           2.0},
          {{gyro(0, 0, 0, 3.0), {"reset", m({1}), 3.0}}, {{"Rot_Gyro", rz(0)}}, 3.0}}},
    };
    run(cases);
}

TEST(SphericalFilteringTest, flushesItsNineOutputsInOrder)
{
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create(Type);
    // The log shared by all probes. It is declared before them and so outlives them.
    std::vector<std::string> pushes;
    // Held by pointer so that a probe keeps its address when the vector grows, since the pin is
    // handed a reference to it.
    std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> probes;
    for (const std::string& output : Outputs)
    {
        probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(output, pushes));
        block.filter().getOutputPin(output).addTarget(*probes.back());
    }
    // The gyro alone is enough to flush all nine outputs.
    block.feed("3g", m({0, 0, 0}), 1.0);
    harness.pass();
    // Comparing the whole lists also catches an output pushed twice or not at all.
    EXPECT_EQ(Outputs, pushes);
    // The probes are destroyed before the harness, so they are taken off the pins while both still
    // exist.
    for (std::size_t i = 0; i < probes.size(); ++i)
        block.filter().getOutputPin(Outputs[i]).removeTarget(*probes[i]);
}

// Left open: a gain of 0 or below gives no cut-off whose logarithm is finite.
TEST(SphericalFilteringTest, aGainOfZeroOrBelowHoldsTheFilters)
{
    for (const char* gain : {"0", "-0.5"})
    {
        SCOPED_TRACE(gain);
        // The cut-off reads 0 and the filter keeps its first value: in the second pass "3a_Terre"
        // follows the input to y while "3a_filtered" stays at x.
        run({{"gain",
              {{"Filter Gain", gain}},
              {{{gyro(0, 0, 0, 1.0), {"3a", m({1, 0, 0}), 1.0}},
                {{"Fc", m({0, 0})}, {"3a_filtered", m({1, 0, 0})}},
                1.0},
               {{gyro(0, 0, 0, 2.0), {"3a", m({0, 1, 0}), 2.0}},
                {{"Fc", m({0, 0})}, {"3a_Terre", m({0, 1, 0})}, {"3a_filtered", m({1, 0, 0})}},
                2.0}}}});
    }
    // Values that are not finite reduce to 0. Finite ones keep one significant digit at their own
    // magnitude: 345 gives 300 and 0.00012 gives 0.0001, compared for exact equality.
    EXPECT_EQ(0.0, Weft::Blocks::SphericalFilterState::reduceToOneDigit(NAN));
    EXPECT_EQ(0.0, Weft::Blocks::SphericalFilterState::reduceToOneDigit(INFINITY));
    EXPECT_EQ(300.0, Weft::Blocks::SphericalFilterState::reduceToOneDigit(345.0));
    EXPECT_EQ(0.0001, Weft::Blocks::SphericalFilterState::reduceToOneDigit(0.00012));
}

} // namespace
