// The AGM attitude blocks v6, v7 and v8 in the real plug-in: accuracy on the
// kit's trajectory with their default settings, windows and time steps, the
// process-noise rules, the absolute frame and v8's locked mode.
#include "AgmKitRun.h"
#include "AgmSettingsText.h"
#include "OrientationTestConstants.h"

#include "BlockTest/BlockHarness.h"
#include "BlockTest/FakeTimeSource.h"
#include "BlockTest/PassTable.h"
#include "OrientationTestKit/Trajectory.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using AgmKitRun::attitudeOf;
using AgmSettingsText::diagonal;
using AgmSettingsText::Keys;
using BlockTest::m;

namespace
{

using namespace OrientationTest;

// The number decides which flag inputs feed() fills and which expectation applies; the type is the
// name the block is created by.
struct Generation
{
    int number;
    std::string type;
};
// The order matters: tests pick v6, v7 and v8 by index 0, 1 and 2, and the expected pass numbers
// in windowsCloseByGeneration follow it.
const std::vector<Generation> Generations = {
    {6, "FilterAGMAttitude_v6"}, {7, "FilterAGMAttitude_v7"}, {8, "FilterAGMAttitude_v8"}};

TEST(FilterAGMAttitudeGenerationsTest, followTheKitTrajectoryWithTheirDefaultSettings)
{
    for (const Generation& g : Generations)
    {
        SCOPED_TRACE(g.type);
        for (const bool noise : {true, false})
        {
            OrientationTestKit::Options options;
            options.noise = noise;
            const OrientationTestKit::Trajectory trajectory(options);
            // A new harness and block for every run, so no attitude or covariance carries over
            // from the noisy run to the noise-free one.
            BlockTest::BlockHarness harness(Plugin);
            BlockTest::TestedBlock& block = harness.create(g.type);
            // The generations do not share one default here: without this line v6 gives its
            // attitude in the absolute frame and v7 does not. Setting it puts all three in the
            // same frame for the comparison.
            block.set("Absolute Reference", "0");
            const AgmKitRun::Errors e = AgmKitRun::measure(
                trajectory, AgmKitRun::run(harness, block, trajectory, g.number), 1e-6);
            if (noise)
            {
                EXPECT_LT(e.stillMax, 0.5);
                EXPECT_LE(e.motionRms, 0.54);
            }
            // A lock keeps the heading error it starts with.
            else if (g.number < 8)
            {
                EXPECT_LE(e.lastAbove, 53.0);
            }
        }
    }
}

const CvxMatrixXd StillUp = m({0, 0, 1});
// A unit vector inclined 60 degrees below the horizontal: cos 60 = 0.5 along x and -sin 60 =
// -0.866 along z.
const CvxMatrixXd StillField = m({0.5, 0, -0.8660254037844386});

// One pass's inputs; the flags only where the generation has them.
struct Inputs
{
    CvxMatrixXd g = NoRate;
    CvxMatrixXd a = StillUp;
    CvxMatrixXd mag = StillField;
    CvxMatrixXd isStatic = m({0});
    CvxMatrixXd saturation = m({0, 0, 0});
};

// All inputs of a pass carry the same stamp. v6 gets no "Flag Saturation", so in.saturation has no
// effect on it.
void feed(BlockTest::TestedBlock& block, int generation, double t, const Inputs& in = Inputs())
{
    block.feed("3g", in.g, t);
    block.feed("3a", in.a, t);
    block.feed("3m", in.mag, t);
    if (generation >= 6)
        block.feed("Flag Static", in.isStatic, t);
    if (generation >= 7)
        block.feed("Flag Saturation", in.saturation, t);
}

// Passes at times step * k from k = first: the first k that output, or -1.
int firstGenerationOutput(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block,
                          int generation, int first, int count, double step = 1 / 64.0,
                          const Inputs& in = Inputs())
{
    for (int k = first; k < first + count; ++k)
    {
        // The stamp is computed from k and not summed up, so rounding does not pile up over the
        // passes and a result k can be turned back into a time.
        feed(block, generation, k * step, in);
        harness.pass();
        // Returns at the first output, so the block has seen only the passes up to k and a caller
        // can go on from there.
        if (block.output("attitude"))
            return k;
    }
    return -1;
}

// The angle is in radians, and the axis must have length 1, as Eigen's AngleAxisd does not
// normalise it.
Eigen::Matrix3d turnAbout(double angle, const Eigen::Vector3d& axis)
{
    return Eigen::AngleAxisd(angle, axis).toRotationMatrix();
}

// The still readings of a sensor turned by r.
Inputs turned(const Eigen::Matrix3d& r)
{
    Inputs in;
    // r takes sensor coordinates to the world, so its transpose gives what the sensor reads of a
    // world vector. For a turn of 0.1 about x the accelerometer reads (0, sin 0.1, cos 0.1), about
    // (0, 0.0998, 0.995).
    const Eigen::Vector3d a = r.transpose() * Eigen::Vector3d(0, 0, 1);
    const Eigen::Vector3d f = r.transpose() * Eigen::Vector3d(0.5, 0, -0.8660254037844386);
    in.a = m({a(0), a(1), a(2)});
    in.mag = m({f(0), f(1), f(2)});
    // The rate stays zero and the flags stay clear, so a caller who wants other flags must set
    // them on the result.
    return in;
}

// The 2 s window that opens at pass 0 closes at pass 128, where v8 already outputs; v6 and v7
// follow one pass later, at 129. With "Init time" 0 the window opens and closes in pass 1. With
// 0.1 s it opens at 0.01 s and closes at 0.11 s, which is pass 11.
TEST(FilterAGMAttitudeGenerationsTest, windowsCloseByGeneration)
{
    struct Case
    {
        const char* name;
        // Empty: the default file, loaded by the first pass.
        Keys settings;
        const char* initTime;
        double step;
        int first;
        // In the order of Generations.
        int expected[3];
    };
    // The default T_setref is 2 s: the loading pass opens the window at 0;
    // v6 and v7 close it without output, v8 outputs on the closing pass.
    // With 0.01 s steps, 0.1 s after 0.01 s is 0.09999999999999999 s: the
    // tolerance of 0.001 s closes the window there.
    const std::vector<Case> cases = {
        {"default file", {}, nullptr, 1 / 64.0, 0, {129, 129, 128}},
        {"Init time 0", {{"T_setref", "1"}}, "0", 1 / 64.0, 1, {2, 2, 1}},
        {"Init time 0.1 at 0.01 s", {{"T_setref", "1"}}, "0.1", 0.01, 1, {12, 12, 11}},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < Generations.size(); ++i)
        {
            const Generation& g = Generations[i];
            SCOPED_TRACE(std::string(c.name) + " " + g.type);
            AgmSettingsText::File settings(c.settings);
            BlockTest::BlockHarness harness(Plugin);
            BlockTest::TestedBlock& block = harness.create(g.type);
            if (!c.settings.empty())
                block.set("Settings File Name", settings.path());
            // "Init time" wins over the file's T_setref of 1 s, which at 64 passes per second
            // would keep the window open until pass 65.
            if (c.initTime)
                block.set("Init time", c.initTime);
            // 200 passes leave room beyond the largest expected number, 129, so a window that
            // closes late shows its real pass number and not just -1.
            EXPECT_EQ(firstGenerationOutput(harness, block, g.number, c.first, 200, c.step),
                      c.expected[i]);
        }
}

TEST(FilterAGMAttitudeGenerationsTest, withoutGainTheyFollowTheGyrometerStepByStep)
{
    AgmSettingsText::File settings(AgmSettingsText::gyroOnly());
    Inputs turning;
    // Only the gyrometer turns, at 1 rad/s about z. The accelerometer and magnetometer inputs keep
    // reporting rest, so any gain at all would pull the attitude back and break the bound of 1e-9.
    turning.g = m({0, 0, 1});
    const Eigen::Vector3d z = Eigen::Vector3d::UnitZ();
    for (const Generation& g : Generations)
    {
        SCOPED_TRACE(g.type);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(g.type);
        block.set("Settings File Name", settings.path());
        // The still sensor's absolute frame is the identity.
        feed(block, g.number, 1 / 64.0);
        harness.pass();
        int turns = 0;
        // Each pass turns by 1/64 rad, and the 64 passes from 2 to 65 add up to exactly 1 rad, the
        // base of the expected value after the loop.
        for (int k = 2; k <= 65; ++k)
        {
            feed(block, g.number, k / 64.0, turning);
            harness.pass();
            ++turns;
            ASSERT_TRUE(block.output("attitude"));
            EXPECT_LT((attitudeOf(block) - turnAbout(turns / 64.0, z)).cwiseAbs().maxCoeff(), 1e-9)
                << k;
        }
        // A second pass of one stamp: a step of 0.005 s (v7, v8); none for v6.
        feed(block, g.number, 65 / 64.0, turning);
        harness.pass();
        // No time has passed since the previous stamp, so the whole difference comes from the
        // fixed step: 1 rad/s for 0.005 s is 0.005 rad more for v7 and v8.
        const double expected = 1.0 + (g.number >= 7 ? 0.005 : 0.0);
        EXPECT_LT((attitudeOf(block) - turnAbout(expected, z)).cwiseAbs().maxCoeff(), 1e-9);
    }
}

TEST(FilterAGMAttitudeGenerationsTest, v8sFirstStepWithoutAnEarlierPassIsTheDefaultStep)
{
    Keys keys = AgmSettingsText::gyroOnly();
    // A window of zero length lets the very first pass both close it and step.
    keys["T_setref"] = "0";
    AgmSettingsText::File settings(keys);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterAGMAttitude_v8");
    block.set("Settings File Name", settings.path());
    Inputs turning;
    turning.g = m({0, 0, 1});
    // Engine-clock stamps: the window closes on the first pass and outputs.
    feed(block, 8, 1.4e9, turning);
    harness.pass();
    ASSERT_TRUE(block.output("attitude"));
    EXPECT_LT(
        (attitudeOf(block) - turnAbout(0.005, Eigen::Vector3d::UnitZ())).cwiseAbs().maxCoeff(),
        1e-12);
}

// The attitude after the window and a few passes of a sensor turned by
// angle about x, under a tuning whose process noise alone gives the gain.
Eigen::Matrix3d afterTurn(const Generation& g, double angle, double isStatic,
                          const CvxMatrixXd& saturation)
{
    // The diagonal of **Pf is 0 and that of **Qd is 1, so when the noise is scaled to zero nothing
    // is left to correct with. The delay of 1000 keeps v8 from locking during these few passes,
    // which would hide the effect.
    AgmSettingsText::File settings(Keys{{"**Pf", diagonal(4, 0)},
                                        {"**Qd", diagonal(4, 1)},
                                        {"QCoeff", "0"},
                                        {"T_setref", "0"},
                                        {"lockedModeDelay", "1000"},
                                        {"normeInnovationThreshold", "0.1"},
                                        {"alpha_Angle", "90"},
                                        {"alpha_A", "10"},
                                        {"alpha_M", "10"}});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(g.type);
    block.set("Settings File Name", settings.path());
    // The attitude is then relative to the window, which was taken upright, so an untouched result
    // is the identity.
    block.set("Absolute Reference", "0");
    Inputs in;
    in.isStatic = m({isStatic});
    in.saturation = saturation;
    // v8 steps on the pass that closes the window too.
    feed(block, g.number, 1 / 64.0, in);
    harness.pass();
    // turned() returns fresh inputs with cleared flags, so the flags under test are kept aside and
    // put back.
    const Inputs still = in;
    in = turned(turnAbout(angle, Eigen::Vector3d::UnitX()));
    in.isStatic = still.isStatic;
    in.saturation = still.saturation;
    // Ten passes in which the triads show the turn but the rate stays zero. The gyrometer
    // therefore says that nothing moved, and the attitude can change only through the gain.
    for (int k = 2; k < 12; ++k)
    {
        feed(block, g.number, k / 64.0, in);
        harness.pass();
    }
    return attitudeOf(block);
}

TEST(FilterAGMAttitudeGenerationsTest, processNoiseRulesShowThroughTheGain)
{
    // One nonzero element, not the first one, is enough to count as saturated.
    const CvxMatrixXd unsaturated = m({0, 0, 0}), saturated = m({0, 1, 0});
    const Eigen::Matrix3d identity = Eigen::Matrix3d::Identity();
    // The bound is far above rounding, so passing means that a real correction took place.
    const auto moved = [&](const Eigen::Matrix3d& r) { return !r.isApprox(identity, 1e-6); };
    // v6: a static flag alone scales the noise to zero: the gyrometer holds.
    const Generation& v6 = Generations[0];
    // The readings are turned by 0.3 rad and the attitude still equals the identity to 1e-12; the
    // next line, with the flag cleared, shows that the same readings do move it.
    EXPECT_TRUE(afterTurn(v6, 0.3, 1, unsaturated).isApprox(identity, 1e-12));
    EXPECT_TRUE(moved(afterTurn(v6, 0.3, 0, unsaturated)));
    // A turn of 0.05 rad changes the accelerometer reading by about 0.05, below the
    // normeInnovationThreshold of 0.1, and one of 0.3 rad by about 0.3, above it. With the static
    // flag and the large turn, v7 and v8 have already corrected once before the noise goes, so the
    // test compares two runs and does not expect the identity.
    for (const Generation& g : {Generations[1], Generations[2]})
    {
        SCOPED_TRACE(g.type);
        // A small innovation: the static flag changes nothing.
        EXPECT_TRUE(
            afterTurn(g, 0.05, 1, unsaturated).isApprox(afterTurn(g, 0.05, 0, unsaturated), 1e-14));
        // A large one with the static flag: from the second pass on, no noise.
        EXPECT_FALSE(
            afterTurn(g, 0.3, 1, unsaturated).isApprox(afterTurn(g, 0.3, 0, unsaturated), 1e-6));
        // Saturation alone scales it, whatever else holds.
        EXPECT_TRUE(afterTurn(g, 0.3, 0, saturated).isApprox(identity, 1e-12));
        // The small innovation that left the static flag without effect above does not help here:
        // saturation removes the noise on its own.
        EXPECT_TRUE(afterTurn(g, 0.05, 1, saturated).isApprox(identity, 1e-12));
    }
}

TEST(FilterAGMAttitudeGenerationsTest, absoluteReferenceTurnsTheOutputIntoTheWindowsFrame)
{
    // An axis with three different nonzero components, so a swapped row or a transposed matrix
    // cannot give the right answer by chance.
    const Eigen::Matrix3d tilt = turnAbout(0.4, Eigen::Vector3d(1, 2, 0.5).normalized());
    const Inputs still = turned(tilt);
    // North, west and up of the tilted sensor: the window's triad frame.
    const Eigen::Vector3d a(still.a(0), still.a(1), still.a(2));
    const Eigen::Vector3d f(still.mag(0), still.mag(1), still.mag(2));
    Eigen::Matrix3d triad;
    const Eigen::Vector3d up = a.normalized();
    // Takes the vertical part out of the field and leaves its horizontal direction.
    const Eigen::Vector3d north = (f - f.dot(up) * up).normalized();
    // The rows are the three axes in sensor coordinates, so the matrix takes a sensor vector to
    // north, west and up. For an upright sensor the rows are (1, 0, 0), (0, 1, 0) and (0, 0, 1),
    // the identity.
    triad.row(0) = north;
    triad.row(1) = up.cross(north);
    triad.row(2) = up;
    struct Case
    {
        const char* type;
        int generation;
        bool absolute;
    };
    // Neither block has "Absolute Reference" set, so the two cases also pin the defaults: on for
    // v6, off for v7.
    for (const Case& c :
         {Case{"FilterAGMAttitude_v6", 6, true}, Case{"FilterAGMAttitude_v7", 7, false}})
    {
        SCOPED_TRACE(c.type);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(c.type);
        // The helper returns -1 when nothing was output, so this must hold before the attitude is
        // read.
        EXPECT_GT(firstGenerationOutput(harness, block, c.generation, 0, 300, 1 / 64.0, still), 0);
        EXPECT_TRUE(
            attitudeOf(block).isApprox(c.absolute ? triad : Eigen::Matrix3d::Identity(), 1e-9));
        ASSERT_TRUE(block.output("Quaternion"));
        // The quaternion stays at no rotation, scalar part first, for both blocks. For v6 this
        // shows that only "attitude" is turned into the absolute frame.
        EXPECT_TRUE(BlockTest::isOutput(block.output("Quaternion"),
                                        BlockTest::matrix(4, 1, {1, 0, 0, 0}),
                                        block.output("attitude")->time, BlockTest::within(1e-9)));
    }
}

TEST(FilterAGMAttitudeGenerationsTest, flagsWithTooFewElementsEndThePass)
{
    struct Case
    {
        const char* type;
        int generation;
        CvxMatrixXd isStatic;
        CvxMatrixXd saturation;
    };
    const CvxMatrixXd none(0, 0);
    // For v6 the saturation value is never fed. The first v8 case holds three static elements
    // instead of one, and that ends the pass as well.
    const std::vector<Case> cases = {
        {"FilterAGMAttitude_v6", 6, none, m({0, 0, 0})},
        {"FilterAGMAttitude_v7", 7, none, m({0, 0, 0})},
        {"FilterAGMAttitude_v7", 7, m({0}), m({0, 0})},
        {"FilterAGMAttitude_v8", 8, m({0, 0, 0}), m({0, 0, 0})},
        {"FilterAGMAttitude_v8", 8, m({0}), m({0})},
    };
    AgmSettingsText::File settings(Keys{{"T_setref", "0"}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(c.type);
        block.set("Settings File Name", settings.path());
        // Brings the block past its window first, so that the missing output below can be put down
        // to the bad flag and not to an open window.
        EXPECT_EQ(firstGenerationOutput(harness, block, c.generation, 1, 3),
                  c.generation == 8 ? 1 : 2);
        Inputs bad;
        bad.isStatic = c.isStatic;
        bad.saturation = c.saturation;
        feed(block, c.generation, 10 / 64.0, bad);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("attitude")));
        // All consumed: nothing is left for a pass without inputs.
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("attitude")));
        // A single pass is allowed: one good set of inputs must output at once, so the bad pass
        // neither restarted the window nor left the block unusable.
        EXPECT_EQ(firstGenerationOutput(harness, block, c.generation, 11, 1), 11);
    }
}

// The flag inputs are needed as much as the triads: one left without a
// value is named with them, once, a second after the first pass.
TEST(FilterAGMAttitudeGenerationsTest, flagInputsWithoutValuesAreNamedWithTheTriads)
{
    const struct
    {
        const char* type;
        std::vector<const char*> fed;
        std::string line;
    } cases[] = {
        {"FilterAGMAttitude_v6",
         {"3g", "3a", "3m"},
         "no value on input 'Flag Static', this block needs 3g, 3a, 3m and Flag Static together"},
        {"FilterAGMAttitude_v7",
         {"3g", "3a", "3m", "Flag Static"},
         "no value on input 'Flag Saturation', this block needs 3g, 3a, 3m, Flag Static and "
         "Flag Saturation together"},
        {"FilterAGMAttitude_v8",
         {"3a"},
         "no value on input '3g', '3m', 'Flag Static', 'Flag Saturation', this block needs 3g, "
         "3a, 3m, Flag Static and Flag Saturation together"},
    };
    const Inputs in;
    // Looked up by pin name, so each case lists only the pins it feeds and the others never get a
    // value.
    const std::map<std::string, CvxMatrixXd> values = {{"3g", in.g},
                                                       {"3a", in.a},
                                                       {"3m", in.mag},
                                                       {"Flag Static", in.isStatic},
                                                       {"Flag Saturation", in.saturation}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Declared before the harness, so it is destroyed after it and the harness never outlives
        // its clock.
        BlockTest::FakeTimeSource clock;
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(c.type);
        // The passes come 0, 400, 800 and 1200 ms after the first, so only the fourth is more than
        // a second later and can carry the report.
        for (int k = 0; k < 4; ++k)
        {
            for (const char* pin : c.fed)
                block.feed(pin, values.at(pin), clock.ms * 1e-3);
            harness.pass();
            clock.ms += 400;
        }
        std::vector<std::string> reports;
        for (const std::string& line : harness.logTexts())
            if (line.find("no value on input") != std::string::npos)
                reports.push_back(line);
        // Exactly one line, although the inputs are missing in all four passes. It has to be an
        // ASSERT, because the next line reads reports[0].
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(c.line), std::string::npos) << reports[0];
    }
}

TEST(FilterAGMAttitudeGenerationsTest, settingsErrorsSayFailedToOpenTheFile)
{
    for (const Generation& g : Generations)
    {
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(g.type);
        // The error comes from setting the property, before any pass has run.
        BlockTest::expectFailure([&] { block.set("Settings File Name", "/nonexistent/x.par"); },
                                 "I/O error", "Failed to open the file!");
        feed(block, g.number, 0);
        // The pass fails with the same error, where a block left on its default file would load it
        // and run, so the name that could not be opened stays in force.
        BlockTest::expectFailure([&] { harness.pass(); }, "I/O error", "Failed to open the file!");
    }
}

// Both ends are included, and entry i belongs to pass first + i. A pass without output is entered
// as -1, which keeps it apart from an unlocked 0.
std::vector<double> lockedModes(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block,
                                int first, int last, const Inputs& in)
{
    std::vector<double> modes;
    for (int k = first; k <= last; ++k)
    {
        feed(block, 8, k / 64.0, in);
        harness.pass();
        const BlockTest::PassOutput& out = block.output("locked_mode");
        modes.push_back(out ? out->value(0, 0) : -1.0);
    }
    return modes;
}

// The first pass (from first) whose locked_mode is 1, or -1.
int firstLocked(const std::vector<double>& modes, int first)
{
    // Turns the index back into a pass number, so first must be the same value that was given to
    // lockedModes.
    for (std::size_t i = 0; i < modes.size(); ++i)
        if (modes[i] == 1.0)
            return first + static_cast<int>(i);
    return -1;
}

TEST(FilterAGMAttitudeGenerationsTest, v8LocksAfterTheDelayAndUnlocksOnMotionOrWithoutTheFlag)
{
    AgmSettingsText::File settings(Keys{{"T_setref", "0.5"}});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterAGMAttitude_v8");
    block.set("Settings File Name", settings.path());
    Inputs still;
    still.isStatic = m({1});
    // The window closes and outputs at 32/64 s after pass 1, which starts
    // the still period; the lock comes more than 1 s later.
    std::vector<double> modes = lockedModes(harness, block, 1, 100, still);
    EXPECT_EQ(modes[31], -1.0);
    EXPECT_EQ(modes[32], 0.0);
    EXPECT_EQ(firstLocked(modes, 1), 33 + 65);

    // "Flag Static" 0 unlocks at once; the still period starts again there.
    Inputs moving = still;
    moving.isStatic = m({0});
    EXPECT_EQ(lockedModes(harness, block, 101, 101, moving), std::vector<double>{0.0});
    modes = lockedModes(harness, block, 102, 200, still);
    // The new period counts from pass 101, the one with the cleared flag, and not from the first
    // still pass after it: 101 + 65 = 166.
    EXPECT_EQ(firstLocked(modes, 102), 101 + 65);

    // A turn beyond the threshold (3 degrees) unlocks and restarts the period.
    Inputs turnedStill = turned(turnAbout(0.1, Eigen::Vector3d::UnitX()));
    turnedStill.isStatic = m({1});
    modes = lockedModes(harness, block, 201, 300, turnedStill);
    EXPECT_EQ(modes[0], 0.0);
    // The turn both unlocks and begins the new period in pass 201, which leads to the next lock at
    // 266.
    EXPECT_EQ(firstLocked(modes, 201), 201 + 65);
}

TEST(FilterAGMAttitudeGenerationsTest, v8TakesInAFieldTurnedAtRestWhereV7Departs)
{
    OrientationTestKit::Options options;
    // From 40 s on, the samples hold the other field, so everything before serves to settle the
    // attitude.
    options.fieldStart = 40.0;
    // Norm 1, inclined 70 degrees rather than 60.
    options.perturbedField = Eigen::Vector3d(std::cos(70 * Degree), 0, -std::sin(70 * Degree));
    const OrientationTestKit::Trajectory trajectory(options);
    // The first two members choose the run; the last two start at 0 and false and are filled in by
    // the loop.
    struct Run
    {
        Generation generation;
        bool staticFlags;
        double worstAfter41;
        bool flagMagAfter40;
    };
    std::vector<Run> runs = {{Generations[2], true, 0, false},
                             {Generations[2], false, 0, false},
                             {Generations[1], true, 0, false}};
    // Taken by reference, because the results are written into the entry and read after the loop
    // by index.
    for (Run& run : runs)
    {
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(run.generation.type);
        AgmKitRun::Attitudes attitudes;
        if (run.staticFlags)
            attitudes = AgmKitRun::run(harness, block, trajectory, run.generation.number);
        else
        {
            // Never static: as for v7 without flags.
            for (const OrientationTestKit::Sample& s : trajectory.samples())
            {
                // The flags keep their default of zero for the whole trajectory, even where the
                // sensor is at rest.
                Inputs in;
                in.g = AgmKitRun::row(s.gyro);
                in.a = AgmKitRun::row(s.acc);
                in.mag = AgmKitRun::row(s.mag);
                feed(block, run.generation.number, s.t, in);
                harness.pass();
                // Adds an empty entry first, so a pass without output still takes its place and
                // index i stays that of the sample.
                attitudes.emplace_back();
                if (block.output("attitude"))
                    attitudes.back() = attitudeOf(block);
            }
        }
        const std::vector<BlockTest::PassOutput>& flags = block.outputs("flag_mag");
        for (std::size_t i = 0; i < attitudes.size(); ++i)
        {
            const double t = trajectory.samples()[i].t;
            // The flag may have no value in a pass, so its presence is checked before it is read.
            if (t >= 40.0 && flags[i] && flags[i]->value(0, 0) == 1.0)
                run.flagMagAfter40 = true;
            // The first second after the change is left out, which gives the filter time to react.
            // By then the window has long closed, so the attitude is read without a check for
            // presence.
            if (t > 41.0)
                run.worstAfter41 =
                    std::max(run.worstAfter41, trajectory.errorAngle(*attitudes[i], i, 0));
        }
    }
    // Only v8 with static flags raises "flag_mag" and keeps the error below half a degree. Without
    // the flags v8 does not raise it, and v7 does not even with them and ends up more than a
    // degree off.
    EXPECT_TRUE(runs[0].flagMagAfter40);
    EXPECT_LT(runs[0].worstAfter41, 0.5 * Degree);
    EXPECT_FALSE(runs[1].flagMagAfter40);
    EXPECT_FALSE(runs[2].flagMagAfter40);
    EXPECT_GT(runs[2].worstAfter41, 1.0 * Degree);
}

} // namespace
