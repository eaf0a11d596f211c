// A synthetic sensor trajectory for the attitude fusion tests: 60 s from the
// identity, still before 3 s and after 33 s, turning on all three axes in
// between. The truth is integrated at 10 kHz (q <- q (x) dq, body rates) and
// sampled at 100 Hz into gyrometer, accelerometer and magnetometer triads
// with seeded Gaussian noise, optionally disturbed.
#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <functional>
#include <vector>

namespace OrientationTestKit
{

// Gravity reaction and the magnetic field in the reference frame: both of
// norm 1, the field inclined 60 degrees below the horizon.
Eigen::Vector3d up();
Eigen::Vector3d field();

// The kit's body rate (rad/s) and its envelope, which rises over 0.5 s from
// 3 s and falls over the 0.5 s before 33 s.
double envelope(double t);
Eigen::Vector3d motionRate(double t);

struct Options
{
    double duration = 60.0;
    double sampleRate = 100.0;
    bool noise = true;
    unsigned seed = 1;
    double gyroNoise = 0.005;
    double accNoise = 0.01;
    double magNoise = 0.01;
    // The body rate; the kit's motion when empty.
    std::function<Eigen::Vector3d(double)> rate;
    // Added to "3a" (sensor frame) for burstStart <= t < burstStart + burstDuration.
    double burstStart = -1.0;
    double burstDuration = 0.0;
    Eigen::Vector3d burst = Eigen::Vector3d::Zero();
    // From fieldStart on, the field (reference frame) is this one.
    double fieldStart = -1.0;
    Eigen::Vector3d perturbedField = Eigen::Vector3d::Zero();
};

struct Sample
{
    double t;
    Eigen::Quaterniond truth;
    Eigen::Vector3d gyro;
    Eigen::Vector3d acc;
    Eigen::Vector3d mag;
    // The true rate is zero.
    bool still;
};

// The fusion scenario: the kit's motion shifted to start at 8 s and end at
// 38 s, four times faster from 24 s on (still, slow turns, fast turns, still).
Options turnsScenario();

class Trajectory
{
public:
    explicit Trajectory(const Options& options = Options());

    const std::vector<Sample>& samples() const { return _samples; }

    // The angle of estimate^-1 (x) truth, 2 atan2(|v|, |w|), in radians. With
    // a reference sample, the truth is taken relative to that sample's.
    double errorAngle(const Eigen::Matrix3d& estimate, std::size_t index,
                      long referenceIndex = -1) const;

private:
    std::vector<Sample> _samples;
};

double errorAngle(const Eigen::Quaterniond& estimate, const Eigen::Quaterniond& truth);

} // namespace OrientationTestKit
