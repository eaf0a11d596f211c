/*
 * Runs a low-pass or high-pass recursive filter over a stream of matrices, treating each element
 * as its own signal with its own state matrix. setParameters only stores the design and asks for a
 * restart; process carries that out on the next matrix, then sends each element through the
 * section cascade in lowPass. Calls must follow sample order, since the states carry over from one
 * call to the next.
 */
#include "Weft/Blocks/SignalProcessing/ButterworthComputer.h"

#include "Weft/Blocks/SignalProcessing/ButterworthSections.h"

namespace Weft
{
namespace Blocks
{

using namespace ButterworthRow;

ButterworthComputer::~ButterworthComputer() = default;

void ButterworthComputer::setParameters(double relativeCutOff, int order)
{
    _relativeCutOff = relativeCutOff;
    _order = order;
    _needInit = true;
}

void ButterworthComputer::process(const CvxMatrixXd& input)
{
    if (_order == 0)
    {
        _output = input;
        return;
    }
    // States belong to element positions, so a new shape cannot reuse them.
    if (_output.rows() != input.rows() || _output.cols() != input.cols())
        _needInit = true;
    if (_needInit)
        initialise(input);
    // Row-major: data()[e] is element e in the states' order.
    for (Eigen::Index e = 0; e < input.size(); ++e)
    {
        const double x = input.data()[e];
        const double low =
            _holding ? _held.data()[e] : lowPass(x, _states[static_cast<std::size_t>(e)]);
        _output.data()[e] = _highPass ? x - low : low;
    }
}

double ButterworthComputer::lowPass(double x, CvxMatrixXd& state) const
{
    double u = x;
    for (int k = 0; k < _sectionCount; ++k)
    {
        const double s0 = state(0, k);
        const double s1 = state(1, k);
        // The feedback terms are added because A1 and A2 are stored already negated.
        const double w = u + _coefficients(A1, k) * s0 + _coefficients(A2, k) * s1;
        u = _coefficients(G, k) * (w + _coefficients(B1, k) * s0 + _coefficients(B2, k) * s1);
        state(1, k) = s0;
        state(0, k) = w;
    }
    return u;
}

void ButterworthComputer::initialise(const CvxMatrixXd& input)
{
    _coefficients = butterworthSections(_relativeCutOff, _order);
    _sectionCount = static_cast<int>(_coefficients.cols());
    _holding = false;
    // A cut-off of 0 gives a section A1 = 2 and A2 = -1 (or 1 and 0), which would make the divisor
    // below 0. The first input is then held as the low-pass output.
    for (int k = 0; k < _sectionCount; ++k)
        if (1.0 - _coefficients(A1, k) - _coefficients(A2, k) == 0.0)
            _holding = true;
    _held = input;
    _states.assign(static_cast<std::size_t>(input.size()), CvxMatrixXd(2, _sectionCount));
    for (Eigen::Index e = 0; e < input.size() && !_holding; ++e)
    {
        // The steady state under a constant input x.
        CvxMatrixXd& state = _states[static_cast<std::size_t>(e)];
        double u = input.data()[e];
        for (int k = 0; k < _sectionCount; ++k)
        {
            const double a = _coefficients(A1, k) + _coefficients(A2, k);
            const double w = u / (1.0 - a);
            state(0, k) = w;
            state(1, k) = w;
            // At rest w = u + w * a, so this equals what lowPass would return. Seeding the next
            // section with it avoids a jump at the start.
            u = _coefficients(G, k) * (u + w * (a + _coefficients(B1, k) + _coefficients(B2, k)));
        }
    }
    _needInit = false;
    _output.resize(input.rows(), input.cols());
}

} // namespace Blocks
} // namespace Weft
