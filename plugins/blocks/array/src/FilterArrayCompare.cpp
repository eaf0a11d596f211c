/*
 * Compares two matrices and outputs a 1 x 1 matrix holding 1 or 0. The two blocks share the pass
 * and the test and differ in the precision that getPrecision() supplies. Matrices of different
 * shape give 0 rather than no output.
 */
#include "ArrayBlocks/FilterArrayCompare.h"

#include <algorithm>

namespace ArrayBlocks
{

namespace
{

// Accumulated in storage order, one element at a time.
double squaredNorm(const double* x, Eigen::Index n)
{
    double sum = 0.0;
    for (Eigen::Index i = 0; i < n; ++i)
        sum += x[i] * x[i];
    return sum;
}

} // namespace

FilterArrayCompare::FilterArrayCompare(const std::string& name)
    : Filter(name, true), _comparing("comparing", this), _compared("compared", this),
      _output("output", this)
{
    _output.data() = CvxMatrixXd::Zero(1, 1);
}

// The tolerance is relative to the smaller norm and both sides stay squared, which saves the
// roots. For (3, 4) and (3, 4.1) with precision 0.1 the difference is about 0.01 and the limit
// 0.01 * 25 = 0.25, so they match. Against an all-zero matrix the limit is 0. A NaN in either
// matrix makes the comparison false.
bool FilterArrayCompare::isApprox(const CvxMatrixXd& p, const CvxMatrixXd& q, double precision)
{
    if (p.rows() != q.rows() || p.cols() != q.cols())
        return false;
    const Eigen::Index n = p.size();
    // Two empty matrices of the same shape count as equal.
    if (n == 0)
        return true;
    double difference = 0.0;
    for (Eigen::Index i = 0; i < n; ++i)
    {
        const double d = p.data()[i] - q.data()[i];
        difference += d * d;
    }
    const double smaller = std::min(squaredNorm(p.data(), n), squaredNorm(q.data(), n));
    return difference <= precision * precision * smaller;
}

void FilterArrayCompare::processData()
{
    if (!_comparing.updateData() || !_compared.updateData())
        return;
    const CvxMatrixXd& p = _comparing.data(true);
    const CvxMatrixXd& q = _compared.data(true);
    _output.data()(0, 0) = isApprox(p, q, getPrecision()) ? 1.0 : 0.0;
    _output.flush(_comparing.getWhen());
}

FilterArrayEqual::FilterArrayEqual(const std::string& name) : FilterArrayCompare(name) {}

FilterArrayIsApprox::FilterArrayIsApprox(const std::string& name)
    : FilterArrayCompare(name), _precision("precision", &properties())
{
    // At 0 the squared difference itself has to come out as 0.
    _precision.set(0.0);
}

} // namespace ArrayBlocks
