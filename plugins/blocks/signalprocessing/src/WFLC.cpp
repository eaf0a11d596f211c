/*
 * Fits a sum of sines and cosines to a signal one sample at a time, adapting the weights, the base
 * frequency and the bias from the same error. The constructor and setParameters both end in reset,
 * so adaptation begins again from the given starting values.
 */
#include "Weft/Blocks/SignalProcessing/WFLC.h"

#include <Poco/Exception.h>

#include <cmath>
#include <string>

namespace Weft
{
namespace Blocks
{

namespace
{

void checkOrder(int order)
{
    if (order < 1 || order > WFLC::MaximumOrder)
        throw Poco::RangeException("WFLC order must be 1 to 10, not " + std::to_string(order));
}

} // namespace

WFLC::WFLC(int order, double mu, double mu0, double muB, double initialFrequency, double w1,
           double wm1, double offset)
{
    setParameters(order, mu, mu0, muB, initialFrequency, w1, wm1, offset);
}

void WFLC::setParameters(int order, double mu, double mu0, double muB, double initialFrequency,
                         double w1, double wm1, double offset)
{
    // Checked before anything is stored, so a rejected order leaves the previous settings in
    // place.
    checkOrder(order);
    _order = order;
    _mu = mu;
    _mu0 = mu0;
    _muB = muB;
    _initialFrequency = initialFrequency;
    _w1 = w1;
    _wm1 = wm1;
    _offset = offset;
    reset();
}

void WFLC::reset()
{
    _phase = 0.0;
    _bias = 0.0;
    _error = 0.0;
    // Weights count from 1, sines first and cosines after them: with order 3 the sines are 1 to 3
    // and the cosines 4 to 6.
    for (int j = 1; j <= 2 * _order; ++j)
        _weights[j] = 0.0;
    _frequency = _initialFrequency;
    _weights[1] = _w1;
    _weights[_order + 1] = _wm1;
}

void WFLC::update(double sample)
{
    const int m = _order;
    const double s = sample - _offset;
    // _frequency is the phase advance per sample, in radians.
    _phase += _frequency;
    for (int k = 1; k <= m; ++k)
    {
        _x[k] = std::sin(k * _phase);
        _x[m + k] = std::cos(k * _phase);
    }
    _estimate = 0.0;
    for (int j = 1; j <= 2 * m; ++j)
        _estimate += _weights[j] * _x[j];
    _error = s - _estimate - _bias;
    _bias += 2.0 * _muB * _error;
    // The frequency step uses the weights of this sample, before they adapt.
    double gradient = 0.0;
    for (int k = 1; k <= m; ++k)
        gradient += k * (_weights[k] * _x[m + k] - _weights[m + k] * _x[k]);
    _frequency += 2.0 * _mu0 * _error * gradient;
    for (int j = 1; j <= 2 * m; ++j)
        _weights[j] += 2.0 * _mu * _error * _x[j];
}

CvxMatrixXd WFLC::getWeights() const
{
    CvxMatrixXd weights(1, 2 * _order);
    for (int j = 1; j <= 2 * _order; ++j)
        weights(0, j - 1) = _weights[j];
    return weights;
}

// Leaves out the fundamental's two weights, 1 and _order + 1. Order 3 gives weights 2, 3, 5 and 6;
// order 1 gives a 1 x 0 matrix.
CvxMatrixXd WFLC::getHarmonicWeights() const
{
    CvxMatrixXd weights(1, 2 * _order - 2);
    Eigen::Index column = 0;
    for (int j = 2; j <= 2 * _order; ++j)
        if (j != _order + 1)
            weights(0, column++) = _weights[j];
    return weights;
}

} // namespace Blocks
} // namespace Weft
