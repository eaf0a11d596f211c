#include "Weft/Blocks/SignalProcessing/IirRecurrence.h"

#include <Poco/Bugcheck.h>

namespace Weft
{
namespace Blocks
{

IirRecurrence::IirRecurrence()
    : _inputs(2, CvxMatrixXd::Zero(1, 1)), _outputs(2, CvxMatrixXd::Zero(1, 1))
{
}

void IirRecurrence::reset(std::size_t inputs, std::size_t outputs, Eigen::Index rows,
                          Eigen::Index cols)
{
    poco_assert(inputs > 0 && outputs > 0);
    _inputs.resize(inputs);
    _outputs.resize(outputs);
    for (CvxMatrixXd& entry : _inputs)
        entry.setZero(rows, cols);
    for (CvxMatrixXd& entry : _outputs)
        entry.setZero(rows, cols);
    _inputsHead = 0;
    _outputsHead = 0;
}

void IirRecurrence::fill(std::size_t inputs, std::size_t outputs, const CvxMatrixXd& input,
                         const CvxMatrixXd& output)
{
    poco_assert(inputs > 0 && outputs > 0);
    poco_assert(input.rows() == output.rows() && input.cols() == output.cols());
    _inputs.resize(inputs);
    _outputs.resize(outputs);
    for (CvxMatrixXd& entry : _inputs)
        entry = input;
    for (CvxMatrixXd& entry : _outputs)
        entry = output;
    _inputsHead = 0;
    _outputsHead = 0;
}

const CvxMatrixXd& IirRecurrence::step(const CvxMatrixXd& input, double divisor,
                                       const std::vector<double>& b, const std::vector<double>& a,
                                       Recursion recursion)
{
    poco_assert(b.size() == _inputs.size() && a.size() == _outputs.size());
    _inputsHead = rotate(_inputs, _inputsHead);
    _outputsHead = rotate(_outputs, _outputsHead);
    CvxMatrixXd& newestInput = _inputs[_inputsHead];
    newestInput = input / divisor;

    const std::size_t nx = _inputs.size();
    const std::size_t ny = _outputs.size();
    CvxMatrixXd& newestOutput = _outputs[_outputsHead];
    newestOutput.noalias() = b[0] * this->input(nx - 1);
    for (std::size_t k = 1; k < nx; ++k)
        newestOutput.noalias() += b[k] * this->input(nx - 1 - k);
    const double sign = recursion == Recursion::Added ? 1.0 : -1.0;
    for (std::size_t k = 0; k + 1 < ny; ++k)
        newestOutput.noalias() += (sign * a[k]) * output(ny - 1 - k);
    return newestOutput;
}

} // namespace Blocks
} // namespace Weft
