// The AGM attitude block v5 in the real plug-in: accuracy on the kit's
// trajectory with the default settings, its window and time stamps, the
// gyrometer path, the disturbance tests and the settings file's errors.
#include "AgmKitRun.h"
#include "AgmSettingsText.h"
#include "OrientationTestConstants.h"

#include "BlockTest/BlockHarness.h"
#include "BlockTest/FakeTimeSource.h"
#include "BlockTest/PassTable.h"
#include "OrientationTestKit/Trajectory.h"

#include <Poco/Path.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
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

const char* const Type = "FilterAGMAttitude_v5";
const std::vector<std::string> Outputs = {"attitude", "3a_prop", "3pb_mag", "flag_acc", "flag_mag"};
const CvxMatrixXd Still3a = m({0, 0, 1});
const CvxMatrixXd Still3m = m({0.5, 0, -0.8660254037844386});

void feedAll(BlockTest::TestedBlock& block, double t, const CvxMatrixXd& g = NoRate,
             const CvxMatrixXd& a = Still3a, const CvxMatrixXd& mag = Still3m)
{
    block.feed("3g", g, t);
    block.feed("3a", a, t);
    block.feed("3m", mag, t);
}

// Passes at k/64 s from k = first; the index of the first that output, or -1.
int firstOutput(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block, int first,
                int count)
{
    for (int k = first; k < first + count; ++k)
    {
        feedAll(block, k / 64.0);
        harness.pass();
        if (block.output("attitude"))
            return k;
    }
    return -1;
}

TEST(FilterAGMAttitudeV5Test, followsTheKitTrajectoryWithTheDefaultSettings)
{
    const OrientationTestKit::Trajectory trajectory;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    const AgmKitRun::Errors e =
        AgmKitRun::measure(trajectory, AgmKitRun::run(harness, block, trajectory), 1e-6);
    EXPECT_LT(e.stillMax, 0.5);
    EXPECT_LE(e.motionRms, 0.54);
}

TEST(FilterAGMAttitudeV5Test, convergesToTheTruthWithoutNoise)
{
    const OrientationTestKit::Trajectory trajectory = AgmKitRun::noiseFree();
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    const AgmKitRun::Errors e =
        AgmKitRun::measure(trajectory, AgmKitRun::run(harness, block, trajectory), 1e-6);
    EXPECT_LE(e.lastAbove, 53.0);
}

TEST(FilterAGMAttitudeV5Test, loadingPassDropsItsSampleAndTheWindowLastsTSetref)
{
    // The default file (T_setref 2 s) from the working directory.
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    feedAll(block, 0.0, NoRate, m({0.6, 0, 0.8}));
    harness.pass();
    for (const std::string& out : Outputs)
        EXPECT_TRUE(BlockTest::isNoOutput(block.output(out))) << out;
    // Passes 1 to 128 (t - 1/64 < 2) fill the window; 129 closes it and outputs.
    EXPECT_EQ(firstOutput(harness, block, 1, 200), 129);
    // The tilted sample of the loading pass is not in the reference.
    EXPECT_TRUE(attitudeOf(block).isApprox(Eigen::Matrix3d::Identity(), 1e-12));
    EXPECT_TRUE(BlockTest::isOutput(block.output("flag_acc"), m({0}), 129 / 64.0));
    EXPECT_TRUE(BlockTest::isOutput(block.output("flag_mag"), m({0}), 129 / 64.0));
    EXPECT_TRUE(BlockTest::isOutput(block.output("3a_prop"), m({0, 0, 0}), 129 / 64.0,
                                    BlockTest::within(1e-12)));
}

TEST(FilterAGMAttitudeV5Test, initTimeSetsTheWindowAtOnce)
{
    AgmSettingsText::File settings(Keys{{"T_setref", "1"}});
    struct Case
    {
        const char* name;
        // "Init time" is set to 0 before this pass (-1: not at all).
        int changeAt;
        int expectedFirstOutput;
    };
    // With "Init time" 0 the first pass takes the references from its own
    // sample and the second outputs; mid-window the next pass closes it.
    for (const Case& c : {Case{"from the file", -1, 65}, Case{"zero from the start", 1, 2},
                          Case{"zero mid-window", 11, 11}})
    {
        SCOPED_TRACE(c.name);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(Type);
        block.set("Settings File Name", settings.path());
        int found = -1;
        for (int k = 1; k < 100 && found < 0; ++k)
        {
            if (k == c.changeAt)
                block.set("Init time", "0");
            feedAll(block, k / 64.0);
            harness.pass();
            if (block.output("attitude"))
                found = k;
        }
        EXPECT_EQ(found, c.expectedFirstOutput);
    }
}

TEST(FilterAGMAttitudeV5Test, passNeedsThreeTriadsAndStampsTheLatest)
{
    AgmSettingsText::File settings(Keys{{"T_setref", "0"}});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    block.set("Settings File Name", settings.path());
    EXPECT_EQ(firstOutput(harness, block, 1, 3), 2);

    // The latest of the three stamps, whichever input carries it.
    block.feed("3g", NoRate, 3 / 64.0);
    block.feed("3a", Still3a, 5 / 64.0);
    block.feed("3m", Still3m, 4 / 64.0);
    harness.pass();
    for (const std::string& out : Outputs)
        EXPECT_TRUE(block.output(out)) << out;
    EXPECT_EQ(block.output("attitude")->time, 5 / 64.0);

    // A column in place of a row: consumed, no output, nothing left held.
    feedAll(block, 6 / 64.0, NoRate, Still3a.transpose());
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("attitude")));
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("attitude")));

    // A missing input ends the pass; the others stay held for the next.
    block.feed("3g", NoRate, 7 / 64.0);
    block.feed("3a", Still3a, 8 / 64.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("attitude")));
    block.feed("3m", Still3m, 7.5 / 64.0);
    harness.pass();
    ASSERT_TRUE(block.output("attitude"));
    EXPECT_EQ(block.output("attitude")->time, 8 / 64.0);
}

TEST(FilterAGMAttitudeV5Test, withoutGainTheAttitudeFollowsTheGyrometerOnTheBodySide)
{
    AgmSettingsText::File settings(AgmSettingsText::gyroOnly());
    const auto rx = [](double angle)
    { return Eigen::AngleAxisd(angle, Eigen::Vector3d::UnitX()).toRotationMatrix(); };
    const auto rz = [](double angle)
    { return Eigen::AngleAxisd(angle, Eigen::Vector3d::UnitZ()).toRotationMatrix(); };
    struct Case
    {
        const char* name;
        std::vector<CvxMatrixXd> rates;
        Eigen::Matrix3d expected;
    };
    const std::vector<Case> cases = {
        {"about z", {m({0, 0, 1})}, rz(1)},
        {"x then z", {m({1, 0, 0}), m({0, 0, 1})}, rx(1) * rz(1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(Type);
        block.set("Settings File Name", settings.path());
        // The window of length 0 takes pass 1; each later pass turns by 1/64 s.
        int k = 1;
        feedAll(block, k / 64.0);
        harness.pass();
        for (const CvxMatrixXd& rate : c.rates)
            for (int i = 0; i < 64; ++i)
            {
                ++k;
                feedAll(block, k / 64.0, rate);
                harness.pass();
            }
        ASSERT_TRUE(block.output("attitude"));
        EXPECT_LT((attitudeOf(block) - c.expected).cwiseAbs().maxCoeff(), 1e-9);
    }
}

std::vector<double> firstElements(const std::vector<BlockTest::PassOutput>& outputs)
{
    std::vector<double> values;
    for (const BlockTest::PassOutput& o : outputs)
        values.push_back(o ? o->value(0, 0) : std::nan(""));
    return values;
}

TEST(FilterAGMAttitudeV5Test, anAccelerationBurstRaisesFlagAccForTAAfterItsLastAlarm)
{
    OrientationTestKit::Options options;
    options.burstStart = 40.0;
    options.burstDuration = 1.0;
    options.burst = Eigen::Vector3d(0.5, 0, 0);
    const OrientationTestKit::Trajectory trajectory(options);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    const AgmKitRun::Attitudes attitudes = AgmKitRun::run(harness, block, trajectory);
    const std::vector<double> flags = firstElements(block.outputs("flag_acc"));
    const std::vector<BlockTest::PassOutput>& proper = block.outputs("3a_prop");
    for (std::size_t i = 0; i < trajectory.samples().size(); ++i)
    {
        const double t = trajectory.samples()[i].t;
        if (t < 39.0 || t > 43.0)
            continue;
        SCOPED_TRACE(t);
        ASSERT_TRUE(attitudes[i]);
        EXPECT_LT(trajectory.errorAngle(*attitudes[i], i, 0), 2 * Degree);
        // The last alarm is the burst's last sample, 40.99 s; T_A is 0.5 s.
        if (t >= 40.0 && t < 41.485)
        {
            EXPECT_EQ(flags[i], 1.0);
        }
        else if (t < 40.0 || t > 41.495)
        {
            EXPECT_EQ(flags[i], 0.0);
        }
        // The residual shows the burst, in the reference frame.
        const double residual = Eigen::Map<const Eigen::Vector3d>(proper[i]->value.data()).norm();
        if (t >= 40.0 && t < 41.0)
            EXPECT_NEAR(residual, 0.5, 0.05);
        else
            EXPECT_LT(residual, 0.06);
    }
}

TEST(FilterAGMAttitudeV5Test, aFieldOfAnotherInclinationRaisesFlagMag)
{
    OrientationTestKit::Options options;
    options.fieldStart = 45.0;
    // Norm 1, inclined 40 degrees rather than 60.
    options.perturbedField = Eigen::Vector3d(std::cos(40 * Degree), 0, -std::sin(40 * Degree));
    const OrientationTestKit::Trajectory trajectory(options);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    AgmKitRun::run(harness, block, trajectory);
    const std::vector<double> flags = firstElements(block.outputs("flag_mag"));
    for (std::size_t i = 0; i < flags.size(); ++i)
    {
        const double t = trajectory.samples()[i].t;
        if (t <= 38.0)
            continue;
        EXPECT_EQ(flags[i], t < 45.0 ? 0.0 : 1.0) << t;
    }
}

TEST(FilterAGMAttitudeV5Test, anUnreadableFileFailsTheSetterAndEveryPassAndKeepsTheState)
{
    const std::string missing = "/nonexistent/AGMAttitude_v5.par";
    const std::string message = "Failed to open settings file '" + missing + "'";
    BlockTest::BlockHarness harness(Plugin);

    // Running with a good file: the failure keeps its tuning and its window.
    AgmSettingsText::File settings(Keys{{"T_setref", "0"}});
    BlockTest::TestedBlock& running = harness.create(Type, "running");
    running.set("Settings File Name", settings.path());
    EXPECT_EQ(firstOutput(harness, running, 1, 3), 2);
    BlockTest::expectFailure([&] { running.set("Settings File Name", missing); }, "I/O error",
                             message);
    feedAll(running, 3 / 64.0);
    harness.pass();
    EXPECT_TRUE(running.output("attitude"));
    harness.destroy(running);

    // Never loaded: every pass tries again and fails.
    BlockTest::TestedBlock& fresh = harness.create(Type, "fresh");
    BlockTest::expectFailure([&] { fresh.set("Settings File Name", missing); }, "I/O error",
                             message);
    for (int k = 0; k < 2; ++k)
    {
        feedAll(fresh, k / 64.0);
        BlockTest::expectFailure([&] { harness.pass(); }, "I/O error", message);
    }
}

TEST(FilterAGMAttitudeV5Test, refBeforeTheFirstLoadLeavesTheNextPassToLoad)
{
    Poco::TemporaryFile path;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    EXPECT_THROW(block.set("Settings File Name", path.path()), Poco::IOException);
    block.command("Ref");
    {
        std::ofstream out(path.path());
        out << AgmSettingsText::text({{"T_setref", "0"}});
    }
    // Pass 0 loads, pass 1 takes the references, pass 2 outputs a real attitude.
    EXPECT_EQ(firstOutput(harness, block, 0, 5), 2);
    EXPECT_TRUE(attitudeOf(block).isApprox(Eigen::Matrix3d::Identity(), 1e-12));
}

TEST(FilterAGMAttitudeV5Test, variablesExpandAndRefKeepsInitTimeWhileAReloadTakesTSetref)
{
    AgmSettingsText::File settings(Keys{{"T_setref", "0.25"}});
    const Poco::Path path(settings.path());
    ::setenv("QB_AGM_SETTINGS_DIR", path.parent().toString().c_str(), 1);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    block.set("Settings File Name", "${QB_AGM_SETTINGS_DIR}/" + path.getFileName());
    // 16 passes of window from pass 1.
    EXPECT_EQ(firstOutput(harness, block, 1, 40), 17);
    block.set("Init time", "1");
    block.command("Ref");
    EXPECT_EQ(firstOutput(harness, block, 18, 100), 18 + 64);
    // Loading again takes T_setref from the file.
    AgmSettingsText::File other(Keys{{"T_setref", "0.5"}});
    block.set("Settings File Name", other.path());
    EXPECT_EQ(firstOutput(harness, block, 100, 100), 100 + 32);
}

TEST(FilterAGMAttitudeV5Test, misshapenMatricesAreRefusedAndTheStateKept)
{
    struct Case
    {
        const char* key;
        std::string value;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"**XhatKK", "3 1\n1\n0\n0", "is 3 x 1, expected 4 x 1"},
        {"**XhatKK", "4 1\n0\n0\n0\n0", "is a zero 4 x 1, expected a non-zero 4 x 1"},
        {"**Pf", "4 3\n1 0 0\n0 1 0\n0 0 1\n0 0 0", "is 4 x 3, expected 4 x 4"},
        {"**Qd", "", "is 0 x 0, expected 4 x 4"},
        {"**Rddyn", diagonal(5, 1), "is 5 x 5, expected 6 x 6"},
        {"**Rdstat", "6 5\n1 0 0 0 0\n0 1 0 0 0\n0 0 1 0 0\n0 0 0 1 0\n0 0 0 0 1\n0 0 0 0 0",
         "is 6 x 5, expected 6 x 6"},
    };
    AgmSettingsText::File good(Keys{{"T_setref", "0"}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.problem);
        AgmSettingsText::File bad(Keys{{c.key, c.value}});
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(Type);
        block.set("Settings File Name", good.path());
        EXPECT_EQ(firstOutput(harness, block, 1, 3), 2);
        // A key left out prints the reader's note.
        testing::internal::CaptureStdout();
        std::string failure;
        try
        {
            block.set("Settings File Name", bad.path());
        }
        catch (const Poco::DataFormatException& e)
        {
            failure = e.message();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(failure, "Settings file '" + bad.path() + "': '" + c.key + "' " + c.problem);
        // No reset: the window does not start again.
        feedAll(block, 3 / 64.0);
        harness.pass();
        ASSERT_TRUE(block.output("attitude"));
        EXPECT_TRUE(attitudeOf(block).isApprox(Eigen::Matrix3d::Identity(), 1e-12));
    }
}

TEST(FilterAGMAttitudeV5Test, anInputThatIsNotARowOfThreeIsReportedOnceAndAgainAfterARecovery)
{
    const struct
    {
        const char* pin;
        CvxMatrixXd value;
        const char* shape;
    } cases[] = {
        {"3g", m({1}), "1x1"},
        {"3a", CvxMatrixXd::Zero(3, 1), "3x1"},
        {"3m", m({1, 2, 3, 4}), "1x4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pin);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(Type);
        auto feedBad = [&](double t)
        {
            for (const char* pin : {"3g", "3a", "3m"})
            {
                const CvxMatrixXd good = std::string(pin) == "3g"   ? NoRate
                                         : std::string(pin) == "3a" ? Still3a
                                                                    : Still3m;
                block.feed(pin, std::string(pin) == c.pin ? c.value : good, t);
            }
            harness.pass();
        };
        feedBad(0);
        feedBad(0.01);
        const std::string expected =
            "input '" + std::string(c.pin) + "' is " + c.shape + ", this block needs a 1x3 row";
        auto reports = [&]
        {
            int found = 0;
            for (const std::string& line : harness.logTexts())
                found += line.find(expected) != std::string::npos ? 1 : 0;
            return found;
        };
        EXPECT_EQ(reports(), 1);
        // Good rows end the report; the next bad one is told again.
        feedAll(block, 0.02);
        harness.pass();
        feedBad(0.03);
        EXPECT_EQ(reports(), 2);
    }
}

// Fed on one or two of its three triads, the block says once which ones
// have no value, after a second of the flow's clock however many passes
// that is: a slow flow tells it as soon as a fast one, and a fast flow's
// sensor lag of many passes is not a missing input. With nothing fed at all
// it stays quiet (an idle flow).
TEST(FilterAGMAttitudeV5Test, inputsLeftWithoutValuesAreNamedOnceAfterASecond)
{
    const struct
    {
        std::vector<const char*> fed;
        int periodMs; // between passes
        int passes;
        const char* missing; // empty: no report
    } cases[] = {
        {{"3g"}, 16, 120, "'3a', '3m'"},
        {{"3g", "3a"}, 16, 120, "'3m'"},
        {{"3a", "3m"}, 16, 120, "'3g'"},
        {{"3m"}, 16, 120, "'3g', '3a'"},
        {{}, 16, 120, ""},
        // A slow flow: three passes.
        {{"3a"}, 500, 3, "'3g', '3m'"},
        {{"3a", "3g"}, 500, 3, "'3m'"},
        // Half a second of a fast flow.
        {{"3a", "3g"}, 1, 500, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.periodMs) + " ms, missing " + c.missing);
        BlockTest::FakeTimeSource clock;
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(Type);
        const std::map<std::string, CvxMatrixXd> values = {
            {"3g", NoRate}, {"3a", Still3a}, {"3m", Still3m}};
        auto reports = [&]
        {
            int found = 0;
            for (const std::string& line : harness.logTexts())
                found += line.find("no value on input") != std::string::npos ? 1 : 0;
            return found;
        };
        const std::int64_t start = clock.ms;
        std::int64_t reportedAfterMs = -1;
        for (int k = 0; k < c.passes; ++k)
        {
            for (const char* pin : c.fed)
                block.feed(pin, values.at(pin), clock.ms * 1e-3);
            harness.pass();
            if (reportedAfterMs < 0 && reports() > 0)
                reportedAfterMs = clock.ms - start;
            clock.ms += c.periodMs;
        }
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("attitude")));
        if (*c.missing == 0)
        {
            EXPECT_EQ(reports(), 0);
            continue;
        }
        ASSERT_EQ(reports(), 1);
        EXPECT_GE(reportedAfterMs, 1000) << "a lag below a second is not reported";
        const std::string expected = "no value on input " + std::string(c.missing) +
                                     ", this block needs 3g, 3a and 3m together";
        bool named = false;
        for (const std::string& line : harness.logTexts())
            named = named || line.find(expected) != std::string::npos;
        EXPECT_TRUE(named) << expected;
    }
}

// Each run of the flow tells it anew: stopped with an input still missing
// and run again, the block names it once more, a second into the new run and
// not at its first pass, however long the flow stood still.
TEST(FilterAGMAttitudeV5Test, inputsLeftWithoutValuesAreNamedOnceInEveryRun)
{
    BlockTest::FakeTimeSource clock;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(Type);
    auto reports = [&]
    {
        int found = 0;
        for (const std::string& line : harness.logTexts())
            found += line.find("no value on input '3g', '3m'") != std::string::npos ? 1 : 0;
        return found;
    };
    for (int run = 1; run <= 3; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        if (run > 1)
        {
            harness.getFlow().stop();
            clock.ms += 5000;
        }
        const std::int64_t start = clock.ms;
        std::int64_t reportedAfterMs = -1;
        for (int k = 0; k < 100; ++k)
        {
            block.feed("3a", Still3a, clock.ms * 1e-3);
            harness.pass();
            if (reportedAfterMs < 0 && reports() == run)
                reportedAfterMs = clock.ms - start;
            clock.ms += 16;
        }
        EXPECT_EQ(reports(), run);
        EXPECT_GE(reportedAfterMs, 1000);
        EXPECT_LT(reportedAfterMs, 1100);
    }
}

} // namespace
