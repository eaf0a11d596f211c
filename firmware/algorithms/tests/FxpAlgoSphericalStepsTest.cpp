// The fusion's gyroscope and accelerometer steps: the rate scale, the status
// flags at their thresholds, and the accelerometer offset that the game
// orientation is made of.
#include "orientation_utils_fxp.h"
#include "spherical_fxp.h"
#include "vltn_quaternion_fxp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace
{

constexpr int32_t FieldUnit = 50 * 65536; // 50 uT
constexpr int32_t PiQ27 = 421657428;

// A still sensor turned by heading about the vertical: gravity up, the field
// 60 degrees below the horizon toward north (inertial y).
struct StillSensor
{
    int32_t acc[3];
    int32_t field[3];
};

StillSensor stillSensor(double headingDegrees)
{
    const double h = headingDegrees * M_PI / 180, dip = 60 * M_PI / 180;
    const double north = std::cos(dip), down = std::sin(dip);
    StillSensor s{{0, 0, OneG}, {}};
    // Body = R^T inertial with R a turn by h about z.
    s.field[0] = static_cast<int32_t>(std::lround(FieldUnit * north * std::sin(h)));
    s.field[1] = static_cast<int32_t>(std::lround(FieldUnit * north * std::cos(h)));
    s.field[2] = static_cast<int32_t>(std::lround(-FieldUnit * down));
    return s;
}

// The body field seen through q in the inertial frame points north: no east
// component, a positive north one.
void expectNorthward(const int32_t q[4], const int32_t field[3], const char* what, double heading)
{
    int32_t inertial[3];
    vltn_math_quat_rotate_BtoI_fxp(q, field, inertial);
    const double horizontal = std::hypot(inertial[0], inertial[1]);
    EXPECT_LT(std::fabs(std::atan2(inertial[0], inertial[1])), 2 * M_PI / 180)
        << what << " at heading " << heading << ": " << inertial[0] << ", " << inertial[1];
    EXPECT_GT(horizontal, 0);
}

} // namespace

TEST(FxpAlgoSphericalSteps, magnetometerBeforeTheAccelerometerChangesNothing)
{
    SphericalFxp fusion = initialised(), before;
    const int32_t field[3] = {FieldUnit, 0, -FieldUnit};
    std::memcpy(&before, &fusion, sizeof(fusion));
    SphericalFxp_UpdateMagData(&fusion, field, 3, FieldUnit);
    EXPECT_EQ(std::memcmp(&before, &fusion, sizeof(fusion)), 0);
}

TEST(FxpAlgoSphericalSteps, stillSensorGivesTheHeadingInGeomagneticAndFullOrientations)
{
    for (const double heading : {0.0, 90.0, 200.0, -35.0})
    {
        SphericalFxp fusion = initialised();
        const StillSensor s = stillSensor(heading);
        const int32_t noRate[3] = {0, 0, 0};
        for (int i = 0; i < 1000; ++i)
        {
            SphericalFxp_UpdateData(&fusion, s.acc, s.field, 3, noRate);
            ASSERT_LE(fusion.output.geomagneticAccuracy, PiQ27);
            ASSERT_LE(fusion.output.fullAccuracy, PiQ27);
        }
        expectNorthward(fusion.output.geomagnetic, s.field, "geomagnetic", heading);
        expectNorthward(fusion.output.full, s.field, "full", heading);
    }
}

TEST(FxpAlgoSphericalSteps, headingAccuraciesStayWithinPi)
{
    struct Case
    {
        int32_t fieldScale; // of FieldUnit / 8
        int32_t strength;
    };
    // A matching strength, none, and fields whose squares overflow the sums.
    const std::vector<Case> cases = {
        {8, FieldUnit}, {8, 0}, {8, 0x7FFFFFFF}, {200, FieldUnit}, {-200, 0}};
    for (const Case& c : cases)
    {
        SphericalFxp fusion = initialised();
        const int32_t acc[3] = {0, 0, OneG}, noRate[3] = {0, 0, 0};
        const int32_t field[3] = {0, c.fieldScale * (FieldUnit / 8),
                                  -c.fieldScale * (FieldUnit / 8)};
        for (int i = 0; i < 50; ++i)
        {
            SphericalFxp_UpdateGyrData(&fusion, noRate, 3);
            SphericalFxp_UpdateAccData(&fusion, acc, 3);
            SphericalFxp_UpdateMagData(&fusion, field, i < 25 ? 0 : 3, c.strength);
            ASSERT_LE(static_cast<uint32_t>(fusion.output.geomagneticAccuracy),
                      static_cast<uint32_t>(PiQ27))
                << c.fieldScale << " / " << c.strength;
            ASSERT_LE(static_cast<uint32_t>(fusion.output.fullAccuracy),
                      static_cast<uint32_t>(PiQ27))
                << c.fieldScale << " / " << c.strength;
        }
    }
}
