// The fusion's gyroscope and accelerometer steps: the rate scale, the status
// flags at their thresholds, and the accelerometer offset that the game
// orientation is made of.
#include "orientation_utils_fxp.h"
#include "spherical_fxp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

constexpr double one = 1073741824.0;
constexpr int32_t OneG = 65536;

// Degrees per second in the fusion's rate unit.
int32_t rateUnit(double dps)
{
    return static_cast<int32_t>(std::lround(dps * 536870912.0 / 2000.0));
}

SphericalFxp initialised()
{
    SphericalFxp fusion;
    SphericalFxp_Init(&fusion);
    return fusion;
}

TEST(FxpAlgoSphericalSteps, gyroscopeTurnsTheBaseQuaternionAtTheSetRate)
{
    SphericalFxp fusion = initialised();
    const int32_t rate[3] = {0, 0, rateUnit(90)};
    for (int i = 0; i < 100; ++i)
        SphericalFxp_UpdateGyrData(&fusion, rate, 3);
    // A quarter turn about z after 1 s at 10 ms.
    const int32_t* q = fusion.output.base;
    EXPECT_NEAR(q[0] / one, std::cos(M_PI / 4), 2e-3);
    EXPECT_NEAR(q[3] / one, std::sin(M_PI / 4), 2e-3);
    EXPECT_EQ(fusion.state.word[SPH_GYR_TIME], 1000);
    // No accelerometer step yet: the game orientation has not started.
    EXPECT_EQ(fusion.output.game[0], 0x40000000);
    EXPECT_EQ(fusion.output.game[3], 0);
}

TEST(FxpAlgoSphericalSteps, gyroscopeFlagsAtTheirThresholds)
{
    constexpr int32_t Trusted = SPH_FLAG_GYR_TRUSTED, Fast = SPH_FLAG_FAST,
                      Above = SPH_FLAG_ABOVE_BOUND;
    struct Case
    {
        int32_t rate;
        int32_t accuracy;
        int32_t rateBound;
        int32_t flags; // bits 1 to 3
    };
    const std::vector<Case> cases = {
        {697932184, 3, 0x7FFFFFFF, Trusted},
        {697932185, 3, 0x7FFFFFFF, Trusted},
        {697932186, 3, 0x7FFFFFFF, 0},
        {-697932186, 3, 0x7FFFFFFF, 0},
        {1000, 0, 0x7FFFFFFF, 0},
        {1060320050, 0, 0x7FFFFFFF, 0},
        {1060320051, 0, 0x7FFFFFFF, 0},
        {1060320052, 0, 0x7FFFFFFF, Fast},
        {-1060320052, 3, 0x7FFFFFFF, Fast},
        {999, 0, 1000, 0},
        {1000, 0, 1000, 0},
        {1001, 0, 1000, Above},
        {-1001, 0, 1000, Above},
        // The default bound of -1: every rate is above it.
        {0, 0, -1, Above},
    };
    for (const Case& c : cases)
    {
        SphericalFxp fusion = initialised();
        fusion.params.word[SPP_RATE_BOUND] = c.rateBound;
        const int32_t rate[3] = {0, c.rate, 0};
        SphericalFxp_UpdateGyrData(&fusion, rate, c.accuracy);
        const int32_t flags = fusion.state.word[SPH_FLAGS];
        EXPECT_EQ(flags & (Trusted | Fast | Above), c.flags) << c.rate << " / " << c.rateBound;
        EXPECT_EQ((flags & SPH_FLAG_GYR_ACCURATE) != 0, c.accuracy == 3) << c.rate;
        // Beyond the fast bound both filters start over from a large variance.
        const int32_t accP = c.flags & Fast ? 0x3999999A : 0x6666666;
        const int32_t magP = c.flags & Fast ? 0x3999999A : 21474800;
        EXPECT_EQ(fusion.state.word[SPH_ACC_P], accP) << c.rate;
        EXPECT_EQ(fusion.state.word[SPH_MAG_P], magP) << c.rate;
    }
}

TEST(FxpAlgoSphericalSteps, firstAccelerometerSamplePresetsTheOffset)
{
    struct Case
    {
        int32_t z;
        int32_t offset[4];
    };
    const std::vector<Case> cases = {
        {OneG, {0x40000000, 0, 0, 0}},
        // Upside down: a half turn about y.
        {-OneG, {0, 0, 0x40000000, 0}},
    };
    for (const Case& c : cases)
    {
        SphericalFxp fusion = initialised();
        const int32_t acc[3] = {0, 0, c.z};
        SphericalFxp_UpdateAccData(&fusion, acc, 3);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(fusion.state.word[SPH_ACC_OFFSET + i], c.offset[i], 4) << c.z;
            EXPECT_NEAR(fusion.output.game[i], c.offset[i], 4) << c.z;
        }
        EXPECT_EQ(fusion.state.word[SPH_GAME_COUNT], 5);
        EXPECT_EQ(fusion.state.word[SPH_GAME_TIME], 10);
        EXPECT_NE(fusion.state.word[SPH_FLAGS] & SPH_FLAG_ACC_ACCURATE, 0);
    }
}

// A tilted, still sensor: the game orientation's gravity settles on the
// measured one, the error shrinking call by call.
TEST(FxpAlgoSphericalSteps, gameOrientationSettlesOnTheMeasuredTilt)
{
    SphericalFxp fusion = initialised();
    const double tilt = 30 * M_PI / 180;
    const int32_t acc[3] = {0, static_cast<int32_t>(std::lround(OneG * std::sin(tilt))),
                            static_cast<int32_t>(std::lround(OneG * std::cos(tilt)))};
    const int32_t noRate[3] = {0, 0, 0};
    double previous = 10;
    for (int i = 0; i < 300; ++i)
    {
        SphericalFxp_UpdateGyrData(&fusion, noRate, 3);
        SphericalFxp_UpdateAccData(&fusion, acc, 3);
        int32_t gravity[3];
        vltn_quat_to_gravity_fxp(fusion.output.game, gravity);
        const double error = std::acos(
            std::fmin(1.0, (gravity[1] * std::sin(tilt) + gravity[2] * std::cos(tilt)) / one));
        EXPECT_LE(error, previous + 1e-6) << "call " << i;
        previous = error;
    }
    EXPECT_LT(previous, 1e-3);
}

TEST(FxpAlgoSphericalSteps, disabledOutputsStopAtTheMeans)
{
    SphericalFxp fusion = initialised();
    SphericalFxp_Disable(&fusion.output, INTERFACE_ORIENTATION_GAME | INTERFACE_ORIENTATION_FULL);
    const int32_t acc[3] = {100, -200, OneG};
    SphericalFxp_UpdateAccData(&fusion, acc, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fusion.state.word[SPH_ACC_MEAN + i], acc[i]);
    EXPECT_EQ(fusion.state.word[SPH_ACC_TIME], 10);
    EXPECT_EQ(fusion.state.word[SPH_GAME_TIME], 0);
    EXPECT_EQ(fusion.state.word[SPH_GAME_COUNT], 0);
}

} // namespace
