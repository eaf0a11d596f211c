// The disturbance tests and the noise rules of the AGM attitude blocks, each
// generation's rule chosen by a parameter.
#pragma once

#include <Eigen/Core>

namespace AgmDisturbance
{

using Matrix6 = Eigen::Matrix<double, 6, 6>;

// How far a norm may stray: in the sensor's unit, or relative to the
// predicted norm.
enum class NormError
{
    Absolute,
    Relative
};

// The norm error of a reading against its prediction under the rule.
double normError(const Eigen::Vector3d& measured, const Eigen::Vector3d& predicted, NormError rule);

// An alarm at lastAlarm (negative: none since the reset) holds for hold seconds.
inline bool isHeld(double t, double lastAlarm, double hold)
{
    return t - lastAlarm < hold && lastAlarm >= 0;
}

// An undisturbed sensor's noise: between the static and the dynamic matrix
// by deviation / alpha (Interpolated), or the static one (Switched).
enum class Weighting
{
    Interpolated,
    Switched
};
Matrix6 undisturbedNoise(const Matrix6& still, const Matrix6& moving, double deviation,
                         double alpha, Weighting rule);

// The process-noise factor's multiplier: qCoeff when the rule's condition
// holds, else 1.
enum class ProcessNoise
{
    Plain,           // never
    StaticFlag,      // while "Flag Static" is set
    StaticInnovation // on saturation, or static and undisturbed with a large innovation
};
struct ProcessNoiseInput
{
    bool isStatic;
    bool saturated;
    bool disturbed;
    double innovation;
    double threshold;
};
double processNoiseScale(ProcessNoise rule, const ProcessNoiseInput& in, double qCoeff);

} // namespace AgmDisturbance
