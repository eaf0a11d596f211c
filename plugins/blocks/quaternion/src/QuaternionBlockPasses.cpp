/*
 * Runs one pass of the quaternion blocks for three input layouts: a single quaternion, a pair of
 * quaternions, or a quaternion with a scalar. A pass updates its inputs, lets toQuaternionRow
 * bring each quaternion to 1x4, passes the rows to compute and sends the result under the time of
 * the first input. A pass without a new value on each input, or with a quaternion of another
 * shape, ends without output.
 */
#include "Quaternion/QuaternionBlockPasses.h"

#include "Quaternion/QuaternionMath.h"

namespace Quaternion
{

UnaryQuaternionBlock::UnaryQuaternionBlock(const std::string& name)
    : Filter(name, true), _in("quatIn", this), _out("quatOut", this)
{
}

void UnaryQuaternionBlock::processData()
{
    if (!_in.updateData())
        return;
    CvxMatrixXd q;
    if (!toQuaternionRow(_in.data(true), q))
        return;
    _out.setData(compute(q));
    _out.flush(_in.getWhen());
}

PairedQuaternionBlock::PairedQuaternionBlock(const std::string& name, const std::string& first,
                                             const std::string& second, const std::string& output)
    : Filter(name, true), _first(first, this), _second(second, this), _out(output, this)
{
}

void PairedQuaternionBlock::processData()
{
    // Both are popped in every pass, so that a lone value is never paired later.
    const bool newFirst = _first.forceUpdateNewData();
    const bool newSecond = _second.forceUpdateNewData();
    if (!newFirst || !newSecond)
        return;
    const CvxMatrixXd& first = _first.data(true);
    const CvxMatrixXd& second = _second.data(true);
    CvxMatrixXd a, b;
    if (!toQuaternionRow(first, a) || !toQuaternionRow(second, b))
        return;
    _out.setData(compute(a, b));
    _out.flush(_first.getWhen());
}

ScalarQuaternionBlock::ScalarQuaternionBlock(const std::string& name)
    : Filter(name, true), _in("quatIn", this), _parameter("parameter", this), _out("quatOut", this)
{
}

void ScalarQuaternionBlock::processData()
{
    // Both pins are updated before either result is tested: joining the two calls with && would
    // skip the parameter whenever the quaternion is missing.
    const bool newQuaternion = _in.forceUpdateNewData();
    const bool newParameter = _parameter.forceUpdateNewData();
    if (!newQuaternion || !newParameter)
        return;
    const CvxMatrixXd& value = _in.data(true);
    const CvxMatrixXd& parameter = _parameter.data(true);
    CvxMatrixXd q;
    // The size is tested because parameter(0, 0) is read below. A larger matrix is accepted, and
    // its other elements are ignored.
    if (parameter.size() < 1 || !toQuaternionRow(value, q))
        return;
    _out.setData(compute(q, parameter(0, 0)));
    _out.flush(_in.getWhen());
}

} // namespace Quaternion
