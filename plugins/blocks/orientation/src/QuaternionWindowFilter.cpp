/*
 * Smooths a stream of quaternions over a sliding window of the latest samples. setCoefficients
 * turns the coefficients into one weight per step between neighbouring samples, and filter sums
 * the weighted logarithms of those steps and maps the sum back to a quaternion.
 */
#include "Orientation/QuaternionWindowFilter.h"

#include "Quaternion/QuaternionMath.h"

#include <Poco/Exception.h>

#include <string>

namespace
{

const double DefaultCoefficients[3] = {0.25, 0.5, 0.25};

} // namespace

QuaternionWindowFilter::QuaternionWindowFilter() : QuaternionWindowFilter(3, DefaultCoefficients) {}

QuaternionWindowFilter::QuaternionWindowFilter(unsigned n, const double* coefficients)
{
    setCoefficients(n, coefficients);
}

void QuaternionWindowFilter::setCoefficients(unsigned n, const double* c)
{
    // The steps after the middle sample weigh the coefficients up to c[n - 1]
    // only when n is odd.
    if (n % 2 == 0 && n != 0)
        throw Poco::InvalidArgumentException(
            "The quaternion filter needs an odd number of coefficients, not " + std::to_string(n));
    // With {0.25, 0.5, 0.25}, half is 1 and the weights become {-0.25, 0.25}. The middle
    // coefficient isn't read, and n = 0 or 1 leaves no weights and a window of one sample.
    const unsigned half = n / 2;
    std::vector<double> weights(2 * half);
    double sum = 0.0;
    for (unsigned k = 0; k < half; ++k)
    {
        sum += c[k];
        weights[k] = -sum;
    }
    sum = 0.0;
    for (unsigned k = 2 * half; k > half; --k)
    {
        sum += c[k];
        weights[k - 1] = sum;
    }
    // The window restarts because its full length follows from the number of weights.
    _weights.swap(weights);
    _window.clear();
}

bool QuaternionWindowFilter::filter(const double* qIn, double* qOut)
{
    const std::size_t full = _weights.size() + 1;
    if (_window.size() == full)
        _window.pop_front();
    _window.push_back({qIn[0], qIn[1], qIn[2], qIn[3]});
    if (_window.size() != full)
    {
        // Until the window is full the input is handed through, and false tells the caller so.
        for (int i = 0; i < 4; ++i)
            qOut[i] = qIn[i];
        return false;
    }
    double sum[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k + 1 < full; ++k)
    {
        double step[4];
        quatInverse(_window[k].data(), step);
        quatMultiply(step, _window[k + 1].data(), step);
        quatLog(step, step);
        for (int i = 0; i < 4; ++i)
            sum[i] += _weights[k] * step[i];
    }
    quatExp(sum, sum);
    quatMultiply(_window.back().data(), sum, qOut);
    return true;
}
