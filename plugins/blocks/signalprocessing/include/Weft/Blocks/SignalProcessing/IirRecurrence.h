// The delay lines and the recurrence of an IIR filter over matrices: every
// element is a channel of its own, all channels share the coefficients.
// The histories are rings, so a step moves no matrix and allocates nothing
// while the shape stays.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <cstddef>
#include <vector>

namespace Weft
{
namespace Blocks
{

class IirRecurrence
{
public:
    // How the recursion terms enter the output.
    enum class Recursion
    {
        Added,
        Subtracted
    };

    // Two 1 x 1 zero entries in each history.
    IirRecurrence();

    // inputs and outputs entries (at least one each) of rows x cols zeros.
    void reset(std::size_t inputs, std::size_t outputs, Eigen::Index rows, Eigen::Index cols);
    // inputs entries equal to input and outputs entries equal to output, both
    // of one shape: the state a constant signal leaves.
    void fill(std::size_t inputs, std::size_t outputs, const CvxMatrixXd& input,
              const CvxMatrixXd& output);

    // Shifts both histories, stores input / divisor as the newest input and
    // computes the newest output: the sum of b[k] times input (nx-1-k), plus
    // or minus the sum of a[k] times output (ny-1-k) for k up to ny-2. The
    // input must have the histories' shape, b nx and a ny entries.
    const CvxMatrixXd& step(const CvxMatrixXd& input, double divisor, const std::vector<double>& b,
                            const std::vector<double>& a, Recursion recursion);

    // Entry 0 the newest.
    const CvxMatrixXd& input(std::size_t age) const { return at(_inputs, _inputsHead, age); }
    const CvxMatrixXd& output(std::size_t age = 0) const { return at(_outputs, _outputsHead, age); }

private:
    static const CvxMatrixXd& at(const std::vector<CvxMatrixXd>& ring, std::size_t head,
                                 std::size_t age)
    {
        return ring[(head + age) % ring.size()];
    }
    // The slot of the oldest entry becomes entry 0.
    static std::size_t rotate(const std::vector<CvxMatrixXd>& ring, std::size_t head)
    {
        return (head + ring.size() - 1) % ring.size();
    }

    std::vector<CvxMatrixXd> _inputs;
    std::vector<CvxMatrixXd> _outputs;
    // Slot of entry 0.
    std::size_t _inputsHead = 0;
    std::size_t _outputsHead = 0;
};

} // namespace Blocks
} // namespace Weft
