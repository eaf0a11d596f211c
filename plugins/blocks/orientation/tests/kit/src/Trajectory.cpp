/*
 * Generates all samples in the constructor: the body rate is integrated into a quaternion, and at
 * each sample time fixed reference vectors are rotated into the sensor frame, then disturbed and
 * made noisy. One seeded generator supplies the noise in a fixed order, so equal options repeat
 * the same data on one platform. The error functions compare an estimate with the quaternions
 * stored on the way.
 */
#include "OrientationTestKit/Trajectory.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace OrientationTestKit
{

namespace
{

const double Pi = 3.141592653589793;
const double IntegrationRate = 10000.0;

// (amplitude, frequency, phase) of the two sines of each axis.
const double Components[3][2][3] = {
    {{0.6, 0.23, 0.3}, {0.3, 0.71, 1.1}},
    {{0.5, 0.31, 2.0}, {0.35, 0.53, 0.4}},
    {{0.55, 0.17, 1.3}, {0.3, 0.61, 2.6}},
};

double smoothstep(double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    // The slope is zero at both ends, so the rate starts and stops without a kink; 0.5 maps to
    // 0.5.
    return x * x * (3 - 2 * x);
}

// The rotation by rate over h seconds, body side.
Eigen::Quaterniond increment(const Eigen::Vector3d& rate, double h)
{
    const double angle = rate.norm() * h;
    // A zero rate has no axis to normalise.
    if (angle == 0)
        return Eigen::Quaterniond::Identity();
    return Eigen::Quaterniond(Eigen::AngleAxisd(angle, rate.normalized()));
}

} // namespace

Eigen::Vector3d up()
{
    return Eigen::Vector3d(0, 0, 1);
}

Eigen::Vector3d field()
{
    return Eigen::Vector3d(std::cos(Pi / 3), 0, -std::sin(Pi / 3));
}

double envelope(double t)
{
    // At 3.25 s the product is 0.5 * 1, at 32.75 s it is 1 * 0.5, and from 33 s on it is exactly
    // 0.
    return smoothstep((t - 3.0) / 0.5) * (1.0 - smoothstep((t - 32.5) / 0.5));
}

Eigen::Vector3d motionRate(double t)
{
    const double e = envelope(t);
    Eigen::Vector3d rate = Eigen::Vector3d::Zero();
    if (e == 0)
        return rate;
    for (int i = 0; i < 3; ++i)
        for (const auto& c : Components[i])
            rate(i) += c[0] * std::sin(2 * Pi * c[1] * t + c[2]);
    return e * rate;
}

Options turnsScenario()
{
    Options options;
    options.rate = [](double t)
    {
        // The factor climbs from 1 at 23 s through 2.5 at 23.5 s to 4 at 24 s. It scales the rate,
        // not time, so the end of the motion does not move.
        const double faster = 1 + 3 * std::clamp(t - 23.0, 0.0, 1.0);
        // Building the vector here evaluates the product before the temporary from motionRate is
        // gone; a deduced Eigen expression could refer to it afterwards.
        return Eigen::Vector3d(faster * motionRate(t - 5.0));
    };
    return options;
}

Trajectory::Trajectory(const Options& options)
{
    const std::function<Eigen::Vector3d(double)> rate =
        options.rate ? options.rate : std::function<Eigen::Vector3d(double)>(motionRate);
    std::mt19937 random(options.seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    auto noise = [&](double sigma)
    {
        Eigen::Vector3d n = Eigen::Vector3d::Zero();
        if (options.noise)
            for (int i = 0; i < 3; ++i)
                n(i) = sigma * normal(random);
        return n;
    };

    // The extra one includes both ends: 60 s at 100 Hz gives 6001 samples.
    const long count = std::lround(options.duration * options.sampleRate) + 1;
    // The substeps fill a sample interval exactly when the sample rate divides 10000, as 100 does.
    const long substeps = std::lround(IntegrationRate / options.sampleRate);
    const double h = 1.0 / IntegrationRate;
    Eigen::Quaterniond q = Eigen::Quaterniond::Identity();
    _samples.reserve(count);
    for (long k = 0; k < count; ++k)
    {
        const double t = k / options.sampleRate;
        if (k > 0)
        {
            const double start = (k - 1) / options.sampleRate;
            // The rate is taken at the middle of each substep, and the increment multiplies on the
            // right because the rates are body rates.
            for (long s = 0; s < substeps; ++s)
                q = q * increment(rate(start + (s + 0.5) * h), h);
            // Renormalising once per sample keeps rounding from the many products from building
            // up.
            q.normalize();
        }
        const Eigen::Matrix3d r = q.toRotationMatrix();
        const Eigen::Vector3d trueRate = rate(t);
        const Eigen::Vector3d earthField =
            options.fieldStart >= 0 && t >= options.fieldStart ? options.perturbedField : field();
        // The transpose turns reference vectors into the sensor frame. The still flag tests for an
        // exact zero, before noise is added.
        Sample sample{
            t, q, trueRate, r.transpose() * up(), r.transpose() * earthField, trueRate.isZero(0)};
        if (options.burstStart >= 0 && t >= options.burstStart &&
            t < options.burstStart + options.burstDuration)
            sample.acc += options.burst;
        sample.gyro += noise(options.gyroNoise);
        sample.acc += noise(options.accNoise);
        sample.mag += noise(options.magNoise);
        _samples.push_back(sample);
    }
}

double errorAngle(const Eigen::Quaterniond& estimate, const Eigen::Quaterniond& truth)
{
    const Eigen::Quaterniond d = estimate.conjugate() * truth;
    // q and -q are the same rotation, so |w| gives the shorter angle; atan2 stays accurate near
    // zero.
    return 2 * std::atan2(d.vec().norm(), std::abs(d.w()));
}

double Trajectory::errorAngle(const Eigen::Matrix3d& estimate, std::size_t index,
                              long referenceIndex) const
{
    Eigen::Quaterniond truth = _samples.at(index).truth;
    if (referenceIndex >= 0)
        truth = _samples.at(referenceIndex).truth.conjugate() * truth;
    // Normalising absorbs small departures of the estimate from a true rotation matrix.
    return OrientationTestKit::errorAngle(Eigen::Quaterniond(estimate).normalized(), truth);
}

} // namespace OrientationTestKit
