/*
 * Filters each matrix element with a short recursion on A1 and G of the first section, keeping the
 * element's last input and last output between calls. A restart, asked for by a setter or found
 * necessary in process, designs the coefficients and seeds the states; setCutOff can also swap the
 * coefficients alone while the signal runs on. Designs may be cached by cut-off and order, so that
 * going back to an earlier cut-off costs a lookup.
 */
#include "Weft/Blocks/SignalProcessing/ButterworthComputer_v2.h"

#include "Weft/Blocks/SignalProcessing/ButterworthSections.h"

namespace Weft
{
namespace Blocks
{

using namespace ButterworthRow;

ButterworthComputer_v2::~ButterworthComputer_v2() = default;

void ButterworthComputer_v2::setParameters(double relativeCutOff, int order, bool needInit,
                                           bool memorize)
{
    _relativeCutOff = relativeCutOff;
    _order = order;
    _needInit = needInit;
    _memorizeCoefficients = memorize;
}

void ButterworthComputer_v2::setParameters(double relativeCutOff, int order)
{
    _relativeCutOff = relativeCutOff;
    _order = order;
    _needInit = true;
}

void ButterworthComputer_v2::setCutOff(double relativeCutOff, bool reinit, bool memorize)
{
    // Exact: a NaN never equals, so it is always taken.
    if (relativeCutOff == _relativeCutOff)
        return;
    // A restart already pending is kept; initialise will then design with the new value, so
    // nothing is computed here.
    _needInit = _needInit || reinit;
    _relativeCutOff = relativeCutOff;
    _memorizeCoefficients = memorize;
    // Without a restart the states stay, and the output moves on from its last value under the new
    // coefficients.
    if (!_needInit)
        computeCoefficients();
}

void ButterworthComputer_v2::computeCoefficients()
{
    const std::pair<double, int> key(_relativeCutOff, _order);
    _sectionCount = butterworthSectionCount(_order);
    if (_memorizeCoefficients)
    {
        const auto cached = _coefficientCache.find(key);
        if (cached != _coefficientCache.end())
        {
            _coefficients = cached->second;
            return;
        }
    }
    _coefficients = butterworthSections(_relativeCutOff, _order);
    if (_memorizeCoefficients)
        _coefficientCache[key] = _coefficients;
}

void ButterworthComputer_v2::process(const CvxMatrixXd& input)
{
    if (_order == 0)
    {
        _output = input;
        return;
    }
    if (_output.rows() != input.rows() || _output.cols() != input.cols())
        _needInit = true;
    // An order stored without a start leaves no fitting design or state.
    if (_coefficients.cols() < 1 || _coefficients.cols() != butterworthSectionCount(_order) ||
        _states.size() != static_cast<std::size_t>(input.size()))
        _needInit = true;
    if (_needInit)
        initialise(input);
    const double a1 = _coefficients(A1, 0);
    const double g = _coefficients(G, 0);
    // Row-major: data()[e] is element e in the states' order.
    for (Eigen::Index e = 0; e < input.size(); ++e)
    {
        const double x = input.data()[e];
        CvxMatrixXd& state = _states[static_cast<std::size_t>(e)];
        // State row 0 is the previous input, row 1 the previous output. For order 1 at cut-off
        // 0.5, g is 0.5 and a1 about 0, which gives the mean of two successive inputs.
        const double y = g * (x + state(0, 0)) + a1 * state(1, 0);
        state(1, 0) = y;
        state(0, 0) = x;
        _output.data()[e] = _highPass ? x - y : y;
    }
}

void ButterworthComputer_v2::initialise(const CvxMatrixXd& input)
{
    // Only a restart with memorizing off empties the cache; computeCoefficients by itself just
    // bypasses it.
    if (!_memorizeCoefficients)
        _coefficientCache.clear();
    computeCoefficients();
    _states.resize(static_cast<std::size_t>(input.size()));
    // Acts as if the input had long had this value: for order 1 the first output equals it, as 2 *
    // g + a1 = 1.
    for (Eigen::Index e = 0; e < input.size(); ++e)
        _states[static_cast<std::size_t>(e)].setConstant(2, _sectionCount, input.data()[e]);
    _needInit = false;
    _output.resize(input.rows(), input.cols());
}

} // namespace Blocks
} // namespace Weft
