// The SO(3) complementary filter's step and its small vector helpers.
#include "Orientation/SO3AttitudeComputer.h"
#include "OrientationTestConstants.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <limits>

namespace
{

using namespace OrientationTest;

void expectQuaternion(const double* expected, const SO3AttitudeComputer& computer, const char* name,
                      double tolerance = 1e-15)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], computer.getQuaternion()[i], tolerance) << name << " " << i;
}

TEST(SO3HelpersTest, NormalisationWithAFloor)
{
    double v[3] = {3, 0, 4};
    EXPECT_EQ(normalizeVector3(v), 5.0);
    EXPECT_EQ(v[0], 0.6);
    EXPECT_EQ(v[2], 0.8);
    double zero[3] = {0, 0, 0};
    EXPECT_EQ(normalizeVector3(zero), 1e-9);
    EXPECT_EQ(zero[1], 0.0);
    double undefined[3] = {NaN, 1, 0};
    EXPECT_TRUE(std::isnan(normalizeVector3(undefined)));
    double q[4] = {1, 1, 1, 1};
    normalizeQuaternion(q);
    EXPECT_EQ(q[3], 0.5);

    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    double z[3];
    crossProduct3(x, y, z);
    EXPECT_EQ(z[2], 1.0);

    // dt negative uses the period, 0 gives no turn.
    const struct
    {
        const char* name;
        double dt;
        double angle;
    } steps[] = {{"period", -1, 0.02}, {"given", 0.5, 1.0}, {"zero", 0, 0}};
    for (const auto& s : steps)
    {
        double omega[3] = {0, 0, 2}, dq[4];
        quaternionIncrement(omega, s.dt, 0.01, dq);
        EXPECT_EQ(omega[2], 1.0) << s.name;
        EXPECT_DOUBLE_EQ(dq[0], std::cos(s.angle / 2)) << s.name;
        EXPECT_DOUBLE_EQ(dq[3], std::sin(s.angle / 2)) << s.name;
    }
}

TEST(SO3AttitudeComputerTest, EdgeCases)
{
    const double identity[4] = {1, 0, 0, 0};
    const double zero[3] = {0, 0, 0}, rate[3] = {0, 0, 1};
    const double acc[3] = {0, 0, 1}, mag[3] = {0, 0.5, 0.8660254037844};
    const double tilted[3] = {0, 1, 1};

    SO3AttitudeComputer still;
    still.update(zero, acc, mag, -1);
    expectQuaternion(identity, still, "referencesMatch");

    // Gains 0: only the trapezoidal gyro mean, half the rate on the first step.
    SO3AttitudeComputer spinning;
    spinning.setAccGain(0);
    spinning.setMagGain(0);
    spinning.update(rate, tilted, tilted, -1);
    spinning.update(rate, tilted, tilted, -1);
    const double turned[4] = {std::cos(0.0075), 0, 0, std::sin(0.0075)};
    expectQuaternion(turned, spinning, "constantRate");
    spinning.update(rate, nullptr, nullptr, 0);
    expectQuaternion(turned, spinning, "zeroStep");

    // A missing acc skips only its correction: the same as an acc gain of 0.
    SO3AttitudeComputer withoutAcc, zeroAccGain;
    zeroAccGain.setAccGain(0);
    withoutAcc.update(rate, nullptr, tilted, -1);
    zeroAccGain.update(rate, tilted, tilted, -1);
    expectQuaternion(zeroAccGain.getQuaternion(), withoutAcc, "accSkipped");
    SO3AttitudeComputer corrected;
    corrected.update(rate, tilted, tilted, -1);
    EXPECT_GT(std::abs(corrected.getQuaternion()[1] - withoutAcc.getQuaternion()[1]), 1e-4);

    SO3AttitudeComputer references;
    const double scaled[3] = {0, 0, 9.81};
    references.setAccReference(scaled);
    EXPECT_EQ(references.getAccReference()[2], 1.0);
    references.setPeriod(0.02);
    references.update(rate, nullptr, nullptr, -1);
    references.reset();
    EXPECT_EQ(references.getPeriod(), 0.02);
    expectQuaternion(identity, references, "reset");
    EXPECT_EQ(references.getMagReference()[1], 0.5);
    // The previous gyro is back to 0: half the rate again.
    references.update(rate, nullptr, nullptr, -1);
    const double half[4] = {std::cos(0.005), 0, 0, std::sin(0.005)};
    expectQuaternion(half, references, "afterReset");
}

// The correction sign: started 0.4 rad off, a noise-free still sensor is
// pulled back to the attitude its triads show; a wrong sign drives it away.
TEST(SO3AttitudeComputerTest, ConvergesTowardsTheReferences)
{
    const Eigen::Quaterniond truth(Eigen::AngleAxisd(0.4, Eigen::Vector3d(1, 2, 0.5).normalized()));
    const Eigen::Vector3d accRef(0, 0, 1), magRef(0, 0.5, 0.8660254037844);
    const Eigen::Vector3d acc = truth.conjugate() * accRef, mag = truth.conjugate() * magRef;
    const double zero[3] = {0, 0, 0};
    SO3AttitudeComputer computer;
    const auto error = [&]
    {
        const double* q = computer.getQuaternion();
        return Eigen::Quaterniond(q[0], q[1], q[2], q[3]).angularDistance(truth);
    };
    double previous = error();
    // 20 s at 100 Hz, checked every second.
    for (int second = 0; second < 20; ++second)
    {
        for (int i = 0; i < 100; ++i)
            computer.update(zero, acc.data(), mag.data(), -1);
        EXPECT_LT(error(), previous) << second;
        previous = error();
    }
    EXPECT_LT(error(), 0.04);
}

} // namespace
