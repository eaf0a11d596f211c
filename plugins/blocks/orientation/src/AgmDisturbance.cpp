/*
 * Turns a sensor vector's length error, a deviation and a set of flags into noise settings for a
 * filter. The functions keep no state, so each result depends only on the arguments.
 */
#include "Orientation/AgmDisturbance.h"

#include <cmath>

namespace AgmDisturbance
{

double normError(const Eigen::Vector3d& measured, const Eigen::Vector3d& predicted, NormError rule)
{
    const double error = std::abs(measured.norm() - predicted.norm());
    // Lengths 9 and 10 give 1, or 0.1 under Relative, which needs a non-zero prediction.
    return rule == NormError::Relative ? error / predicted.norm() : error;
}

Matrix6 undisturbedNoise(const Matrix6& still, const Matrix6& moving, double deviation,
                         double alpha, Weighting rule)
{
    if (rule == Weighting::Switched)
        return still;
    // Linear blend: deviation 0 gives still, deviation equal to alpha gives moving, and 0.5 with
    // alpha 2 goes a quarter of the way. Alpha must be non-zero.
    return still + (moving - still) * deviation / alpha;
}

double processNoiseScale(ProcessNoise rule, const ProcessNoiseInput& in, double qCoeff)
{
    switch (rule)
    {
    case ProcessNoise::Plain:
        return 1.0;
    case ProcessNoise::StaticFlag:
        return in.isStatic ? qCoeff : 1.0;
    case ProcessNoise::StaticInnovation:
        // Saturation is enough by itself; the innovation counts only while static and undisturbed,
        // and must exceed the threshold strictly.
        return in.saturated || (in.isStatic && !in.disturbed && in.innovation > in.threshold)
                   ? qCoeff
                   : 1.0;
    }
    return 1.0;
}

} // namespace AgmDisturbance
