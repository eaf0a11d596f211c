// The weighted-frequency Fourier linear combiner: per sample it models a
// scalar signal as a bias plus M harmonics of an adapted fundamental, and
// adapts the weights, the bias and the frequency (radians per sample) by
// least mean squares. The state is fixed-size: nothing is allocated after
// construction.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Blocks
{

class WFLC
{
public:
    static constexpr int MaximumOrder = 10;

    // Poco::RangeException when the order is not 1 to MaximumOrder.
    WFLC(int order, double mu, double mu0, double muB, double initialFrequency, double w1,
         double wm1, double offset);
    virtual ~WFLC() = default;

    // Stores the values and resets; Poco::RangeException for a bad order.
    void setParameters(int order, double mu, double mu0, double muB, double initialFrequency,
                       double w1, double wm1, double offset);
    // Phase, bias, error and weights back to their start, the frequency to
    // the initial one.
    void reset();
    // Takes effect at the next reset.
    void setInitialFrequency(double initialFrequency) { _initialFrequency = initialFrequency; }
    void update(double sample);

    double getOutput() const { return _estimate; }
    // The input less the harmonic estimate and the bias.
    double getError() const { return _error + _offset; }
    double getFrequency() const { return _frequency; }
    // 1 x 2M: the sine weights of harmonics 1 to M, then the cosine weights.
    CvxMatrixXd getWeights() const;
    // 1 x (2M - 2): the weights but those of the fundamental.
    CvxMatrixXd getHarmonicWeights() const;

private:
    int _order;
    double _mu;
    double _mu0;
    double _muB;
    double _initialFrequency;
    double _w1;
    double _wm1;
    double _offset;
    double _phase = 0.0;
    double _bias = 0.0;
    double _estimate = 0.0;
    double _error = 0.0;
    // 1-based: [k] the sine, [M + k] the cosine of harmonic k.
    double _x[2 * MaximumOrder + 1] = {};
    double _frequency = 0.0;
    double _weights[2 * MaximumOrder + 1] = {};
};

} // namespace Blocks
} // namespace Weft
