/*
 * Supplies the variances, covariances and running totals used by the statistics blocks. Matrices
 * are stored row by row, so a row is read with stride 1 and a column with a stride of x.cols().
 * The centred functions find the mean in a first pass and sum the deviations in a second, so the
 * data must stay unchanged between them.
 */
#include "ArrayBlocks/StatsOperators.h"

namespace ArrayBlocks
{

namespace
{

double mean(const double* first, Eigen::Index count, Eigen::Index stride)
{
    return foldSequence<Op::Sum>(first, count, stride) / double(count);
}

// Rounding never makes a sum of squares negative, but NaN must stay NaN.
double notBelowZero(double v)
{
    return v < 0.0 ? 0.0 : v;
}

} // namespace

// Divides by count, which must be above zero. The second pass costs time but avoids subtracting
// two large, nearly equal sums.
double centredVariance(const double* first, Eigen::Index count, Eigen::Index stride)
{
    const double m = mean(first, count, stride);
    double sum = 0.0;
    for (Eigen::Index k = 0; k < count; ++k)
    {
        const double d = first[k * stride] - m;
        sum += d * d;
    }
    return notBelowZero(sum / double(count));
}

// Both arrays need count elements. The result may rightly be negative, so it is not held at zero
// as a variance is.
double centredCovariance(const double* a, const double* b, Eigen::Index count)
{
    const double ma = mean(a, count, 1);
    const double mb = mean(b, count, 1);
    double sum = 0.0;
    for (Eigen::Index k = 0; k < count; ++k)
        sum += (a[k] - ma) * (b[k] - mb);
    return sum / double(count);
}

CvxMatrixXd rowVariances(const CvxMatrixXd& x)
{
    CvxMatrixXd result(x.rows(), 1);
    for (Eigen::Index i = 0; i < x.rows(); ++i)
        result(i, 0) = centredVariance(x.data() + i * x.cols(), x.cols(), 1);
    return result;
}

CvxMatrixXd colVariances(const CvxMatrixXd& x)
{
    CvxMatrixXd result(1, x.cols());
    // In a 2 x 3 matrix column 1 starts at element 1 and continues at element 4.
    for (Eigen::Index j = 0; j < x.cols(); ++j)
        result(0, j) = centredVariance(x.data() + j, x.rows(), x.cols());
    return result;
}

CvxMatrixXd rowCumulativeSums(const CvxMatrixXd& x)
{
    CvxMatrixXd result = x;
    // Runs left to right in place, since column j - 1 must already hold its total: 1, 2, 3 becomes
    // 1, 3, 6.
    for (Eigen::Index j = 1; j < x.cols(); ++j)
        result.col(j) += result.col(j - 1);
    return result;
}

CvxMatrixXd colCumulativeSums(const CvxMatrixXd& x)
{
    CvxMatrixXd result = x;
    for (Eigen::Index i = 1; i < x.rows(); ++i)
        result.row(i) += result.row(i - 1);
    return result;
}

// Returns one row and column per column of x, not yet divided by a count, so the caller chooses
// between n and n - 1. At least one row is needed for the column means.
CvxMatrixXd centredCrossProduct(const CvxMatrixXd& x)
{
    const CvxMatrixXd centred = x.rowwise() - foldCols<Op::Sum>(x).row(0) / double(x.rows());
    return centred.transpose() * centred;
}

} // namespace ArrayBlocks
