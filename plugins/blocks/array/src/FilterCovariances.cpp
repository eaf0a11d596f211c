/*
 * Computes covariance in two ways. FilterColumnCovariance treats rows as samples and columns as
 * variables and gives a square matrix, scaled by its kind. FilterCovariance pairs two arrays
 * element by element and gives one number.
 */
#include "ArrayBlocks/FilterCovariances.h"

#include "ArrayBlocks/StatsOperators.h"

namespace ArrayBlocks
{

FilterColumnCovariance::FilterColumnCovariance(const std::string& name, Kind kind)
    : Filter(name, true), _kind(kind), _in("in", this), _out("out", this)
{
}

void FilterColumnCovariance::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& x = _in.data(true);
    const Eigen::Index n = x.rows();
    // Sample and Correlation divide by n - 1 and so need two rows; Population divides by n and
    // needs only a non-empty matrix.
    if (_kind == Kind::Population ? x.size() == 0 : n < 2)
        return;
    // Two or more rows without a column give an empty result.
    if (x.cols() == 0)
    {
        _out.data().resize(0, 0);
        _out.flush(_in.getWhen());
        return;
    }
    // For the rows (1, 2), (2, 4), (3, 6) the products are 2, 4, 4, 8. Population divides them by
    // 3; Sample divides by 2, giving 1, 2, 2, 4.
    const CvxMatrixXd products = centredCrossProduct(x);
    if (_kind == Kind::Population)
        _out.data() = products / double(n);
    else
    {
        const CvxMatrixXd v = products / double(n - 1);
        if (_kind == Kind::Sample)
            _out.data() = v;
        else
        {
            // A column without spread gives non-finite entries, as IEEE has it.
            const Eigen::VectorXd d = v.diagonal().cwiseSqrt();
            // Each entry is divided by the deviations of its row and column variable. In the
            // example above d is (1, 2), so all four entries become 1.
            _out.data() = v.array() / (d * d.transpose()).array();
        }
    }
    _out.flush(_in.getWhen());
}

FilterCovarianceMatrix::FilterCovarianceMatrix(const std::string& name)
    : FilterColumnCovariance(name, Kind::Population)
{
}

FilterSampleCovariance::FilterSampleCovariance(const std::string& name)
    : FilterColumnCovariance(name, Kind::Sample)
{
}

FilterCorrelation::FilterCorrelation(const std::string& name)
    : FilterColumnCovariance(name, Kind::Correlation)
{
}

FilterCovariance::FilterCovariance(const std::string& name)
    : Filter(name, true), _a("arrayA", this), _b("arrayB", this), _covariance("covariance", this)
{
    _covariance.data().setZero(1, 1);
}

void FilterCovariance::processData()
{
    if (!_a.updateData() || !_b.updateData())
        return;
    const CvxMatrixXd& a = _a.data(true);
    const CvxMatrixXd& b = _b.data(true);
    // Only the element counts must agree: a 2 x 3 and a 3 x 2 array are paired in storage order.
    if (a.size() == 0 || b.size() == 0 || a.size() != b.size())
        return;
    _covariance.data()(0, 0) = centredCovariance(a.data(), b.data(), a.size());
    _covariance.flush(_a.getWhen());
}

} // namespace ArrayBlocks
