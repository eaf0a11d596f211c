// Filters a stream of orientation quaternions over a window of n samples in
// the logarithmic domain of the rotations between consecutive samples, so
// each output is again a rotation. For rotations a_0 .. a_N about one axis
// the output is a_N + sum_j c_j (a_j - a_h), h the middle sample: a constant
// rate passes unchanged, a step is partly taken back.
#pragma once

#include <array>
#include <deque>
#include <vector>

class QuaternionWindowFilter
{
public:
    // Coefficients (0.25, 0.5, 0.25).
    QuaternionWindowFilter();
    QuaternionWindowFilter(unsigned n, const double* coefficients);

    // An odd count, or none (the filter then passes its input through);
    // Poco::InvalidArgumentException for an even count, the filter unchanged.
    // Empties the window.
    void setCoefficients(unsigned n, const double* coefficients);

    // qOut = qIn while the window fills (false), the filtered quaternion
    // once it holds n samples (true). qOut may be qIn.
    bool filter(const double* qIn, double* qOut);

private:
    using Quaternion = std::array<double, 4>;

    // One per step between consecutive window samples.
    std::vector<double> _weights;
    // Oldest first, at most _weights.size() + 1.
    std::deque<Quaternion> _window;
};
