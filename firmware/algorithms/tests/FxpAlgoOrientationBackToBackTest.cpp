// The fixed-point propagation and triads against the desktop orientation
// toolkit's double-precision integration step, triad and triad-gyro block on
// the same seeded inputs, quantised to Q30 on the way in.
#include "AgmKitRun.h"
#include "BlockTest/BlockHarness.h"
#include "Orientation/AbsoluteAttitudeComputer.h"
#include "Orientation/SO3AttitudeComputer.h"
#include "math_utils_fxp.h"
#include "orientation_utils_fxp.h"
#include "vltn_quaternion_fxp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace
{

constexpr double one = 1073741824.0;
constexpr double pi = 3.14159265358979323846;

int32_t toQ30(double value)
{
    return static_cast<int32_t>(std::lround(value * one));
}

// The angle of the rotation between two unit quaternions.
double angleBetween(const double a[4], const int32_t fixed[4])
{
    double b[4], conjugate[4], r[4];
    for (int i = 0; i < 4; ++i)
        b[i] = fixed[i] / one;
    conjugate[0] = a[0];
    for (int i = 1; i < 4; ++i)
        conjugate[i] = -a[i];
    quaternionProduct(conjugate, b, r);
    return 2.0 * std::atan2(std::sqrt(r[1] * r[1] + r[2] * r[2] + r[3] * r[3]), std::fabs(r[0]));
}

// The angle of a * transpose(b), both row-major rotation matrices.
double angleBetween(const std::array<double, 9>& a, const int32_t fixed[9])
{
    double p[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            p[3 * r + c] = 0;
            for (int k = 0; k < 3; ++k)
                p[3 * r + c] += a[3 * r + k] * (fixed[3 * c + k] / one);
        }
    const double vee[3] = {p[7] - p[5], p[2] - p[6], p[3] - p[1]};
    return std::atan2(std::sqrt(vee[0] * vee[0] + vee[1] * vee[1] + vee[2] * vee[2]),
                      p[0] + p[4] + p[8] - 1.0);
}

// Each axis a sum of three sines of up to 100 deg/s each: within +-300 deg/s.
class RateProfile
{
public:
    explicit RateProfile(std::mt19937& random)
    {
        std::uniform_real_distribution<double> frequency(0.05, 1.5), phase(0, 2 * pi),
            amplitude(40, 100);
        for (auto& axis : _terms)
            for (auto& term : axis)
                term = {amplitude(random) * pi / 180, 2 * pi * frequency(random), phase(random)};
    }

    void rate(double t, double omega[3]) const
    {
        for (int a = 0; a < 3; ++a)
        {
            omega[a] = 0;
            for (const auto& term : _terms[a])
                omega[a] += term[0] * std::sin(term[1] * t + term[2]);
        }
    }

private:
    std::array<std::array<std::array<double, 3>, 3>, 3> _terms{};
};

TEST(FxpAlgoOrientationBackToBack, trigonometricFormFollowsTheDesktopIntegration)
{
    std::mt19937 random(27104);
    const RateProfile profile(random);
    const double dt = 1.0 / 200;
    double desktop[4] = {0.5, -0.5, 0.5, 0.5};
    int32_t fixed[4];
    for (int i = 0; i < 4; ++i)
        fixed[i] = toQ30(desktop[i]);
    for (int step = 0; step < 2000; ++step)
    {
        double omega[3];
        profile.rate(step * dt, omega);
        int32_t g[3];
        for (int a = 0; a < 3; ++a)
            g[a] = toQ30(omega[a] * dt / 2);
        vltn_integrate_gyro_fast_trigo_fxp(g, fixed);

        double increment[4], next[4];
        quaternionIncrement(omega, dt, dt, increment);
        quaternionProduct(desktop, increment, next);
        normalizeQuaternion(next);
        std::copy(next, next + 4, desktop);

        ASSERT_LT(angleBetween(desktop, fixed), 1e-3) << "step " << step;
    }
    // The profile really turned the attitude away from where it started.
    const int32_t start[4] = {toQ30(0.5), toQ30(-0.5), toQ30(0.5), toQ30(0.5)};
    EXPECT_GT(angleBetween(desktop, start), 0.5);
}

TEST(FxpAlgoOrientationBackToBack, triadsAgreeWithTheDesktopTriad)
{
    std::mt19937 random(27105);
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> dip(20 * pi / 180, 70 * pi / 180), scale(0.6, 1.2);
    const AbsoluteAttitudeComputer computer;
    for (int n = 0; n < 200; ++n)
    {
        // A random body frame: its inertial-to-body matrix from a unit quaternion.
        double q[4], norm = 0, r[9];
        for (double& v : q)
        {
            v = normal(random);
            norm += v * v;
        }
        for (double& v : q)
            v /= std::sqrt(norm);
        quaternionRotationMatrix(q, r);
        const double d = dip(random), s = scale(random);
        // Inertial up and a field toward inertial x and down, into the body frame (R^T v).
        const double up[3] = {0, 0, s};
        const double field[3] = {0.5 * std::cos(d), 0, -0.5 * std::sin(d)};
        double acc[3], mag[3];
        int32_t fixedAcc[3], fixedMag[3];
        for (int c = 0; c < 3; ++c)
        {
            acc[c] = r[c] * up[0] + r[3 + c] * up[1] + r[6 + c] * up[2];
            mag[c] = r[c] * field[0] + r[3 + c] * field[1] + r[6 + c] * field[2];
            fixedAcc[c] = toQ30(acc[c]);
            fixedMag[c] = toQ30(mag[c]);
            acc[c] = fixedAcc[c] / one;
            mag[c] = fixedMag[c] / one;
        }
        std::array<double, 9> want;
        computer.computeTriad(acc, mag, want.data());
        int32_t triad[9] = {}, android[9] = {};
        vltn_triad_fxp(fixedAcc, fixedMag, triad);
        vltn_android_triad_fxp(fixedAcc, fixedMag, android);
        ASSERT_LT(angleBetween(want, triad), 5e-4) << "sample " << n;
        // The second triad's rows are east, north, up: minus west, north, up.
        const std::array<double, 9> eastNorthUp = {-want[3], -want[4], -want[5], want[0], want[1],
                                                   want[2],  want[6],  want[7],  want[8]};
        ASSERT_LT(angleBetween(eastNorthUp, android), 5e-4) << "sample " << n;
    }
}

int32_t timesQ30(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 30);
}

// The triad-gyro block's pass in the absolute frame, on the utilities: the
// gyro propagates q, the gravity and field it predicts (shrunk by the
// Frobenius norm sqrt 3 of a rotation, as the block does) are blended with the
// measured ones, and the triad of the blend is the attitude and the next q.
class FixedTriadGyro
{
public:
    FixedTriadGyro(double gain, const double fieldRef[3])
        : _gain(toQ30(gain)), _predicted(toQ30((1 - gain) / std::sqrt(3.0)))
    {
        for (int i = 0; i < 3; ++i)
            _fieldRef[i] = toQ30(fieldRef[i]);
        vltn_reset_quat_q30(_q);
    }

    void pass(const int32_t g[3], const int32_t acc[3], const int32_t mag[3], int32_t attitude[9])
    {
        vltn_integrate_gyro_fast_trigo_fxp(g, _q);
        int32_t r[9], gravity[3], field[3];
        vltn_quat_to_gravity_fxp(_q, gravity);
        vlt_quaternion_to_rotation_R_ItoB(_q, r);
        MatrixVectorMult_fxp(r, _fieldRef, field);
        for (int i = 0; i < 3; ++i)
        {
            gravity[i] = timesQ30(_gain, acc[i]) + timesQ30(_predicted, gravity[i]);
            field[i] = timesQ30(_gain, mag[i]) + timesQ30(_predicted, field[i]);
        }
        vltn_triad_fxp(gravity, field, attitude);
        // The triad maps the body to the inertial frame; q the other way.
        MatrixTranspose_fxp(attitude, r);
        vltn_math_matrix_to_quat_fxp(r, _q);
    }

private:
    int32_t _gain, _predicted;
    int32_t _fieldRef[3];
    int32_t _q[4];
};

TEST(FxpAlgoOrientationBackToBack, utilitiesFollowTheTriadGyroBlockOnTheKit)
{
    // Seeded noise; the kit's samples are of unit norm, so they quantise to Q30
    // as they are.
    const OrientationTestKit::Trajectory trajectory;
    const std::vector<OrientationTestKit::Sample>& samples = trajectory.samples();
    std::vector<std::array<int32_t, 3>> acc(samples.size()), mag(samples.size());
    for (std::size_t n = 0; n < samples.size(); ++n)
        for (int i = 0; i < 3; ++i)
        {
            acc[n][i] = toQ30(samples[n].acc(i));
            mag[n][i] = toQ30(samples[n].mag(i));
        }

    // Both sides read the quantised inputs; a gain that lets the
    // measurements pull the attitude within seconds.
    const double gain = 0.02;
    BlockTest::BlockHarness harness("WeftPluginOrientationInternal-1.3.1");
    BlockTest::TestedBlock& block = harness.create("FilterAGMTriad_gyro");
    block.set("Init time", "0");
    block.set("A", "0.02");
    block.set("Absolute Reference", "1");

    // The window closes on the first sample: its field gives the reference.
    const Eigen::Vector3d a0 = Eigen::Vector3d(acc[0][0], acc[0][1], acc[0][2]) / one;
    const Eigen::Vector3d m0 = Eigen::Vector3d(mag[0][0], mag[0][1], mag[0][2]) / one;
    const double d = a0.dot(m0) / (a0.squaredNorm() * m0.squaredNorm());
    const double fieldRef[3] = {std::sqrt(1 - d * d), 0, d};
    FixedTriadGyro fixed(gain, fieldRef);

    double worst = 0, settled = 0;
    for (std::size_t n = 0; n < samples.size(); ++n)
    {
        Eigen::Vector3d a = Eigen::Vector3d(acc[n][0], acc[n][1], acc[n][2]) / one;
        Eigen::Vector3d m = Eigen::Vector3d(mag[n][0], mag[n][1], mag[n][2]) / one;
        block.feed("3g", AgmKitRun::row(samples[n].gyro), samples[n].t);
        block.feed("3a", AgmKitRun::row(a), samples[n].t);
        block.feed("3m", AgmKitRun::row(m), samples[n].t);
        harness.pass();
        ASSERT_TRUE(block.output("attitude")) << "sample " << n;
        const Eigen::Matrix3d desktop = AgmKitRun::attitudeOf(block);
        // The closing pass sends the identity and starts from it.
        if (n == 0)
            continue;
        const double dt = samples[n].t - samples[n - 1].t;
        int32_t g[3], attitude[9];
        for (int i = 0; i < 3; ++i)
            g[i] = toQ30(samples[n].gyro(i) * dt / 2);
        fixed.pass(g, acc[n].data(), mag[n].data(), attitude);
        std::array<double, 9> want;
        Eigen::Map<Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(want.data()) = desktop;
        const double angle = angleBetween(want, attitude);
        worst = std::max(worst, angle);
        if (samples[n].t > 10)
            settled = std::max(settled, trajectory.errorAngle(desktop, n));
    }
    EXPECT_LT(worst, 5e-4);
    // The blend really drew the attitude from the identity onto the kit's.
    EXPECT_LT(settled, 0.05);
}

} // namespace
