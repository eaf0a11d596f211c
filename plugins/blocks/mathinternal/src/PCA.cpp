/*
 * Principal components from the eigenvectors of the column covariance. compute solves, orders the
 * pairs by variance, then projects the data and derives the shares. Its results stay in members
 * until the next successful call.
 */
#include "MathInternal/PCA.h"

#include "MathInternal/MatrixStatistics.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <utility>
#include <vector>

CvxMatrixXd column_covariance(const CvxMatrixXd& x)
{
    const CvxMatrixXd c = center_columns(x);
    CvxMatrixXd product = c.transpose() * c;
    // Divides by the number of rows, not by one less.
    return product / static_cast<double>(x.rows());
}

PCA::~PCA() = default;

bool PCA::compute(const CvxMatrixXd& x)
{
    // Both refusals come before any member is written, so earlier results survive a failed call.
    if (!x.allFinite())
        return false;
    const Eigen::EigenSolver<CvxMatrixXd> solver(column_covariance(x), true);
    if (solver.info() != Eigen::Success)
        return false;
    const Eigen::MatrixXd vectors = solver.pseudoEigenvectors();
    const Eigen::VectorXd values = solver.pseudoEigenvalueMatrix().diagonal();
    const Eigen::Index p = values.size();

    std::vector<std::pair<double, Eigen::VectorXd>> pairs;
    pairs.reserve(p);
    for (Eigen::Index i = 0; i < p; ++i)
        pairs.emplace_back(values[i], vectors.col(i));
    // Each value is sorted with its vector, so column i of the components belongs to variance i.
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    _data = x;
    _components.resize(p, p);
    _variances.resize(p);
    for (Eigen::Index i = 0; i < p; ++i)
    {
        _variances[i] = pairs[i].first;
        _components.col(i) = pairs[i].second;
    }
    _coordinates = center_columns(_data * _components);
    const double total = _variances.sum();
    // Variances 3 and 1 give 75 and 25 percent, accumulated to 75 and 100.
    _percentages = _variances / total * 100.0;
    _cumulative.resize(p);
    double running = 0.0;
    for (Eigen::Index i = 0; i < p; ++i)
    {
        running += _percentages[i];
        _cumulative[i] = running;
    }
    return true;
}
