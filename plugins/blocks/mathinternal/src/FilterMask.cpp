/*
 * Sends the bitwise AND of the first elements of two matrices as a 1x1 matrix, with the time of
 * "in". If either input has no data or is empty, the pass ends with nothing flushed.
 */
#include "MathInternal/FilterMask.h"

#include "MathInternal/IntegerConversion.h"

FilterMask::FilterMask(const std::string& name)
    : Filter(name, true), _in("in", this), _mask("mask", this), _out("out", this)
{
    _out.data() = CvxMatrixXd::Zero(1, 1);
}

FilterMask::~FilterMask() = default;

void FilterMask::processData()
{
    if (!_mask.updateData() || !_in.updateData())
        return;
    const CvxMatrixXd& in = _in.data(true);
    const CvxMatrixXd& mask = _mask.data(true);
    if (in.size() < 1 || mask.size() < 1)
        return;
    _out.data()(0, 0) = cvx_truncate_low_uint32(in(0, 0)) & cvx_truncate_low_uint32(mask(0, 0));
    _out.flush(_in.getWhen());
}
