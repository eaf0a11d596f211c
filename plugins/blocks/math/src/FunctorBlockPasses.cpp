/*
 * Runs the pass of three kinds of matrix block. Each processData() takes its values from the input
 * pins, returns early when one is missing or unusable, lets the derived class's compute() fill the
 * output pin, and then flushes it. The pins differ in what happens to a value without a partner:
 * the paired block keeps it, the parameter block drops it.
 */
#include "Weft/Blocks/FunctorBlockPasses.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

UnaryMatrixBlock::UnaryMatrixBlock(const std::string& name, const std::string& input,
                                   const std::string& output, Accepts accepts)
    : Filter(name, true), _input(input, this), _output(output, this), _accepts(accepts)
{
}

void UnaryMatrixBlock::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& value = _input.data(true);
    if (value.size() < 1)
        return;
    // A 0 x 0 matrix would count as square, but the size test above has already turned it away.
    if (_accepts == Accepts::SquareOnly && value.rows() != value.cols())
        return;
    compute(value, _output);
    _output.flush(_input.getWhen());
}

PairedMatrixBlock::PairedMatrixBlock(const std::string& name, const std::string& inputA,
                                     const std::string& inputB, const std::string& output)
    : Filter(name, true), _inputA(inputA, this), _inputB(inputB, this), _output(output, this)
{
}

void PairedMatrixBlock::processData()
{
    if (!_inputA.updateData())
        return;
    // B is asked only once A has a value, so a B that comes first stays unread until A arrives.
    if (!_inputB.updateData())
        return;
    const CvxMatrixXd& b = _inputB.data(true);
    const CvxMatrixXd& a = _inputA.data(true);
    // Tested after both were taken, so an empty value uses up its partner too.
    if (a.size() < 1 || b.size() < 1)
        return;
    compute(a, b, _output);
    _output.flush(_inputA.getWhen());
}

Eigen::Index PairedMatrixBlock::overlapRows(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    return std::min(a.rows(), b.rows());
}

Eigen::Index PairedMatrixBlock::overlapCols(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    return std::min(a.cols(), b.cols());
}

ParameterMatrixBlock::ParameterMatrixBlock(const std::string& name, const std::string& input,
                                           const std::string& parameter, const std::string& output)
    : Filter(name, true), _input(input, this), _parameter(parameter, this), _output(output, this)
{
}

void ParameterMatrixBlock::processData()
{
    // Both pins are popped in every pass, whatever the first one yields.
    const bool newInput = _input.forceUpdateNewData();
    const bool newParameter = _parameter.forceUpdateNewData();
    // A value that came alone has been popped by now and cannot pair with one from a later pass.
    if (!newInput || !newParameter)
        return;
    const CvxMatrixXd& input = _input.data(true);
    const CvxMatrixXd& parameter = _parameter.data(true);
    if (input.size() < 1 || parameter.size() < 1)
        return;
    // The size test above guarantees that element (0, 0) exists.
    compute(input, parameter(0, 0), _output);
    _output.flush(_input.getWhen());
}

} // namespace Blocks
} // namespace Weft
