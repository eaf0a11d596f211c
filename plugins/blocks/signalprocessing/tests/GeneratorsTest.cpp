// The signal generators: first values and stamps, the waveforms over a
// period, a standing clock, the "continuous" mode's read-only properties,
// and the noise's range, mean and variance per precision.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "SignalProcessingTestConstants.h"

#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using namespace SignalProcessingTest;

using BlockTest::Case;
using BlockTest::m;
using BlockTest::Pass;

// Builds one pass per expected value for a block without inputs. Value i is stamped firstStamp +
// step * i, so a step and first stamp of 10 give 10, 20, 30, and a step of 0 repeats the first
// stamp.
std::vector<Pass> values(const std::string& pin, const std::vector<double>& vs, double step,
                         double firstStamp)
{
    std::vector<Pass> passes;
    for (std::size_t i = 0; i < vs.size(); ++i)
        passes.push_back({{}, {{pin, m({vs[i]}), firstStamp + step * i}}});
    return passes;
}

// Runs both generator blocks through short tables. Phase starts at 0 while the stamps start one
// step later, so the value stamped 10 belongs to phase 0.
TEST(GeneratorsTest, periodicGeneratorsFollowTheirPassTables)
{
    // atan(1) is a quarter of pi, so this is two pi to double precision without a constant from
    // the platform.
    const double twoPi = 2.0 * (4.0 * std::atan(1.0));
    // The defaults here are amplitude 100, period 1000 and step 10. Mode 1 ramps as -100 + 200 *
    // phase / period: with period 3 a step of 10 leaves the remainder 1, so the values are -100,
    // -33.3, 33.3 and -100 again. With SampleRate 0 neither phase nor stamp moves. Mode 3 sends
    // the offset alone.
    const std::vector<Case> internal = {
        // Phase 0 first, stamped with one step.
        {"sinusoid",
         "FilterFunctionGenerator",
         {},
         values("out", {0.0, 100.0 * std::sin(twoPi * 10.0 / 1000.0)}, 10, 10)},
        {"standingStill",
         "FilterFunctionGenerator",
         {{"SampleRate", "0"}, {"Mode", "1"}},
         values("out", {-100, -100, -100}, 0, 0)},
        // A step longer than the period wraps with the remainder: phases
        // 0, 1, 2, 0 of 3.
        {"stepAbovePeriod",
         "FilterFunctionGenerator",
         {{"Mode", "1"}, {"SignalPeriod", "3"}},
         values("out", {-100, 100.0 * (2.0 / 3.0 - 1.0), 100.0 * (4.0 / 3.0 - 1.0), -100}, 10, 10)},
        {"continuous",
         "FilterFunctionGenerator",
         {{"SignalOffset", "2.5"}, {"Mode", "3"}},
         values("out", {2.5, 2.5}, 10, 10)},
    };
    // With amplitude 0 each of the four waveforms must collapse to its offset, -7. The amplitude
    // is listed before the mode because mode 3 makes it read-only.
    for (const char* mode : {"0", "1", "2", "3"})
    {
        BlockTest::BlockHarness harness(Internal);
        BlockTest::runCases(harness,
                            {{std::string("amplitudeZero") + mode,
                              "FilterFunctionGenerator",
                              {{"SignalAmplitude", "0"}, {"SignalOffset", "-7"}, {"Mode", mode}},
                              values("out", {-7, -7, -7, -7}, 10, 10)}});
    }
    {
        BlockTest::BlockHarness harness(Internal);
        BlockTest::runCases(harness, internal);
    }
    // The wave generator is created from the other harness configuration, so it gets a harness of
    // its own.
    BlockTest::BlockHarness harness(Public);
    // The "triangular" wave climbs and then drops back in one step: -2 + 4 * t / 4 + 1 gives -1,
    // 0, 1, 2 for t = 0 to 3 and -1 again at 4. The "rectangular" wave is still at its upper level
    // at t = 2, exactly half of the period, and changes at 3.
    BlockTest::runCases(harness,
                        {{"sinusoid", "FilterWaveGenerator", {}, values("wave", {0.0}, 1, 1)},
                         {"triangular",
                          "FilterWaveGenerator",
                          {{"waveType", "1"}, {"period", "4"}, {"amplitude", "2"}, {"offset", "1"}},
                          values("wave", {-1, 0, 1, 2, -1}, 1, 1)},
                         {"rectangular",
                          "FilterWaveGenerator",
                          {{"waveType", "2"}, {"period", "4"}},
                          values("wave", {1, 1, 1, -1, 1}, 1, 1)}});
}

// Follows modes 1 and 2 over a whole period to pin down where the ramp restarts and where the
// rectangle switches.
TEST(GeneratorsTest, functionGeneratorRampsAndSwitchesAtHalfAPeriod)
{
    BlockTest::BlockHarness harness(Internal);
    for (const char* mode : {"1", "2"})
    {
        SCOPED_TRACE(mode);
        BlockTest::TestedBlock& block = harness.create("FilterFunctionGenerator", mode);
        block.set("Mode", mode);
        std::vector<double> outputs;
        // A period of 1000 in steps of 10 takes 100 values. The 101st is the first of the next
        // period and shows the wrap.
        for (int k = 1; k <= 101; ++k)
        {
            harness.pass();
            ASSERT_TRUE(block.output("out").has_value());
            // The k-th value is stamped 10 * k, but its phase is 10 * (k - 1), so outputs[i] below
            // holds phase 10 * i.
            EXPECT_EQ(10.0 * k, block.output("out")->time);
            outputs.push_back(block.output("out")->value(0, 0));
        }
        if (std::string(mode) == "1")
        {
            // The ramp gains 200 * 10 / 1000 = 2 per value. Phase 0 gives the lower end exactly,
            // so the first and last checks use equality, while those in between allow for
            // rounding.
            EXPECT_EQ(-100.0, outputs[0]);
            EXPECT_NEAR(-98.0, outputs[1], 1e-12);
            EXPECT_NEAR(98.0, outputs[99], 1e-12);
            EXPECT_EQ(-100.0, outputs[100]);
        }
        else
        {
            // 2t = P at the 51st value: still the upper level.
            EXPECT_EQ(100.0, outputs[0]);
            EXPECT_EQ(100.0, outputs[50]);
            // At phase 510 the doubled phase, 1020, has passed the period of 1000, so the level
            // changes here and holds up to phase 990.
            EXPECT_EQ(-100.0, outputs[51]);
            EXPECT_EQ(-100.0, outputs[99]);
            EXPECT_EQ(100.0, outputs[100]);
        }
        harness.destroy(block);
    }
}

// Mode 3 sends a constant, and the properties that shape a wave are locked as long as it is on.
TEST(GeneratorsTest, continuousModeLocksPeriodAmplitudeAndStep)
{
    BlockTest::BlockHarness harness(Internal);
    // A new block holds -100 on "out", although the first pass of its default sinusoid sends 0:
    // the held value is not a sample.
    BlockTest::TestedBlock& block = harness.create("FilterFunctionGenerator");
    // Shown until the first pass.
    EXPECT_TRUE(BlockTest::matricesMatch(m({-100}), block.heldValue("out")));
    block.set("Mode", "3");
    for (const char* property : {"SignalPeriod", "SignalAmplitude", "SampleRate"})
    {
        SCOPED_TRACE(property);
        EXPECT_FALSE(block.filter().getProperty(property).isWritable());
        // A value of 5 is refused for its missing permission, and the message has to name the
        // property.
        BlockTest::expectFailure([&] { block.set(property, "5"); }, "No permission",
                                 std::string("Property '") + property + "' is not writable");
    }
    // The offset stays writable in mode 3, since it is what the output consists of.
    block.set("SignalOffset", "4");
    block.set("Mode", "2");
    for (const char* property : {"SignalPeriod", "SignalAmplitude", "SampleRate"})
        EXPECT_TRUE(block.filter().getProperty(property).isWritable()) << property;
    // After the return to mode 2 the same text that was refused above must be accepted without an
    // error.
    block.set("SignalPeriod", "5");
}

// Compares range, mean and variance of the noise with values computed from its formula, for
// precisions from 1 to 31 bits.
TEST(GeneratorsTest, noiseIsOneUniformDrawScaledByThePrecision)
{
    // The limits are written out by hand, apart from the formula below, so that a slip in either
    // shows up. highExcluded marks the precisions whose rounded upper limit is never reached.
    struct Precision
    {
        int bits;
        double low;
        double high;
        bool highExcluded;
    };
    // The ranges to five digits.
    const std::vector<Precision> precisions = {{1, 0.0, 6.0, true},
                                               {2, -1.0, 3.0, true},
                                               {15, -0.99997, 1.00009, false},
                                               {31, -1.0, 0.99994, false}};
    const int draws = 100000;
    BlockTest::BlockHarness harness(Internal);
    for (const Precision& precision : precisions)
    {
        SCOPED_TRACE(precision.bits);
        BlockTest::TestedBlock& block =
            harness.create("FilterGaussianWhiteNoiseGenerator", std::to_string(precision.bits));
        block.set("Precision", std::to_string(precision.bits));
        // v = (6 n r / 32768 - 3 (n - 1)) / N for one uniform r in [0, 32767].
        const double levels = std::pow(2.0, precision.bits) - 1.0;
        // With 2 bits, levels is 3 and n is 2. The draw r = 0 then gives -3 / 3 = -1, and r =
        // 32767 gives just under (12 - 3) / 3 = 3.
        const double n = 1.0 + std::floor(levels / 3.0);
        const double lowest = -3.0 * (n - 1.0) / levels;
        const double highest = (6.0 * n * 32767.0 / 32768.0 - 3.0 * (n - 1.0)) / levels;
        EXPECT_NEAR(precision.low, lowest, 1e-5);
        // The upper tolerance is wider because the largest r falls one short of 32768. With 1 bit
        // the highest value is 6 - 6 / 32768, about 0.00018 below the 6 in the table.
        EXPECT_NEAR(precision.high, highest, 2e-4);
        if (precision.highExcluded)
            EXPECT_LT(highest, precision.high);
        // The mean of r is 32767 / 2, which turns the 6 n of the formula into 3 n. The variance is
        // the squared distance between neighbouring values times (32768 * 32768 - 1) / 12, that of
        // 32768 equally likely whole numbers.
        const double mean = (3.0 * n * 32767.0 / 32768.0 - 3.0 * (n - 1.0)) / levels;
        const double variance =
            std::pow(6.0 * n / (32768.0 * levels), 2) * (32768.0 * 32768.0 - 1.0) / 12.0;
        double sum = 0.0;
        double squares = 0.0;
        for (int i = 0; i < draws; ++i)
        {
            // The clock is read before the pass, so the stamp of the new value cannot lie earlier.
            const double before = BlockTest::engineNow();
            harness.pass();
            const BlockTest::PassOutput& out = block.output("out");
            ASSERT_TRUE(out.has_value());
            ASSERT_GE(out->time, before);
            const double v = out->value(0, 0);
            // A value out of range ends the test at once, so a wrong scale does not report up to
            // 100000 failures.
            ASSERT_GE(v, lowest);
            ASSERT_LE(v, highest);
            sum += v;
            squares += v * v;
        }
        // The variance is taken as the mean of the squares minus the square of the mean, so two
        // running sums are enough and the draws need not be kept.
        const double sampleMean = sum / draws;
        const double sampleVariance = squares / draws - sampleMean * sampleMean;
        // Four standard errors; a uniform variable's sample variance has a
        // standard error of variance * sqrt(0.8 / draws).
        EXPECT_NEAR(mean, sampleMean, 4.0 * std::sqrt(variance / draws));
        // The 0.8 is the kurtosis of a uniform distribution, 1.8, minus 1. With 100000 draws the
        // permitted deviation is about 1.1 percent of the variance.
        EXPECT_NEAR(variance, sampleVariance, 4.0 * variance * std::sqrt(0.8 / draws));
        harness.destroy(block);
    }
}

// Two noise blocks in one harness must not send the same sequence.
TEST(GeneratorsTest, noiseBlocksDrawSequencesOfTheirOwn)
{
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& first = harness.create("FilterGaussianWhiteNoiseGenerator", "first");
    BlockTest::TestedBlock& second = harness.create("FilterGaussianWhiteNoiseGenerator", "second");
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < 20; ++i)
    {
        // One pass makes both blocks draw, so entries with the same index belong to the same pass.
        harness.pass();
        a.push_back(first.output("out")->value(0, 0));
        b.push_back(second.output("out")->value(0, 0));
        // Another user of the C library's generator changes nothing here.
        std::srand(1);
    }
    // Two blocks may draw the same value once by chance, so the test compares the sequences of 20
    // as a whole and fails only if every pair is equal.
    EXPECT_NE(a, b);
}

} // namespace
