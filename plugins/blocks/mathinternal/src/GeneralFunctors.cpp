/*
 * Whole-matrix tests and folds, reductions by column or row, fills, a sort and the matrix
 * exponential. Elements are mostly reached through the raw data pointer, and the two reductions
 * share one strided fold that relies on row-major storage. The exponential scales its argument
 * down, evaluates a Padé quotient and squares the result back up.
 */
#include "MathInternal/GeneralFunctors.h"

#include <Eigen/LU>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

bool cvxMatAll(const CvxMatrixXd& m)
{
    const double* data = m.data();
    // An empty matrix gives true, and NaN counts as true because it does not equal 0.
    return std::none_of(data, data + m.size(), [](double x) { return x == 0.0; });
}

bool cvxMatAny(const CvxMatrixXd& m)
{
    const double* data = m.data();
    return std::any_of(data, data + m.size(), [](double x) { return x != 0.0; });
}

double cvxMatProduct(const CvxMatrixXd& m)
{
    const double* data = m.data();
    // Reads an element before the loop, so the matrix must not be empty.
    double product = data[0];
    for (Eigen::Index i = 1; i < m.size(); ++i)
        product *= data[i];
    return product;
}

double cvxMatSqrNorm(const CvxMatrixXd& m)
{
    const double* data = m.data();
    double sum = 0.0;
    for (Eigen::Index i = 0; i < m.size(); ++i)
        sum += data[i] * data[i];
    return sum;
}

namespace
{

// Folds count elements, step apart, from first.
double reduce(const double* first, Eigen::Index count, Eigen::Index step, CvxReduction reduction)
{
    // An empty run gives 1 for All and 0 for the others.
    switch (reduction)
    {
    case CvxReduction::All:
        for (Eigen::Index i = 0; i < count; ++i)
            if (first[i * step] == 0.0)
                return 0.0;
        return 1.0;
    case CvxReduction::Any:
        for (Eigen::Index i = 0; i < count; ++i)
            if (first[i * step] != 0.0)
                return 1.0;
        return 0.0;
    case CvxReduction::Norm:
    case CvxReduction::SqrNorm:
        break;
    }
    double sum = 0.0;
    for (Eigen::Index i = 0; i < count; ++i)
        sum += first[i * step] * first[i * step];
    return reduction == CvxReduction::Norm ? std::sqrt(sum) : sum;
}

} // namespace

CvxMatrixXd cvxColReduce(const CvxMatrixXd& m, CvxReduction reduction)
{
    CvxMatrixXd result(1, m.cols());
    // Column j starts at element j and its next element lies one row length on: in a 2x3 matrix,
    // column 1 is elements 1 and 4.
    for (Eigen::Index j = 0; j < m.cols(); ++j)
        result(0, j) = reduce(m.data() + j, m.rows(), m.cols(), reduction);
    return result;
}

CvxMatrixXd cvxRowReduce(const CvxMatrixXd& m, CvxReduction reduction)
{
    CvxMatrixXd result(m.rows(), 1);
    for (Eigen::Index i = 0; i < m.rows(); ++i)
        result(i, 0) = reduce(m.data() + i * m.cols(), m.cols(), 1, reduction);
    return result;
}

CvxMatrixXd cvxSetIdentity(const CvxMatrixXd& m)
{
    return CvxMatrixXd::Identity(m.rows(), m.cols());
}

CvxMatrixXd cvxSetRandom(const CvxMatrixXd& m)
{
    CvxMatrixXd result(m.rows(), m.cols());
    double* data = result.data();
    for (Eigen::Index i = 0; i < result.size(); ++i)
        data[i] = -1.0 + 2.0 * static_cast<double>(std::rand()) / RAND_MAX;
    return result;
}

void cvxSort(CvxMatrixXd& m, bool ascending)
{
    double* first = m.data();
    double* last = first + m.size();
    // NaN breaks the ordering std::sort requires, so NaNs are moved behind the sorted part and end
    // up last in both directions.
    double* nans = std::partition(first, last, [](double x) { return !std::isnan(x); });
    if (ascending)
        std::sort(first, nans);
    else
        std::sort(first, nans, [](double a, double b) { return a > b; });
}

int padeScalingPower(double norm)
{
    // 2^1100 brings any sum of finite doubles below 0.5; an infinite norm
    // only comes with results that overflow anyway.
    const int largest = 1100;
    // Written as a negation so that a NaN norm also returns 0.
    if (!(norm > 0.5))
        return 0;
    // A norm of 1 gives 2, so the matrix is divided by 4 and its norm falls to 0.25. The limit is
    // tested before the cast, since an infinite value can't be converted to int.
    const double s = std::trunc(std::log(norm) / std::log(2.0) + 2.0);
    return s < largest ? std::max(0, static_cast<int>(s)) : largest;
}

CvxMatrixXd padeExponential(const CvxMatrixXd& a, int degree)
{
    const Eigen::Index n = a.rows();
    if (!a.allFinite())
        return CvxMatrixXd::Constant(n, n, std::numeric_limits<double>::quiet_NaN());

    // The infinity norm: the largest row sum of absolute values.
    double norm = 0.0;
    for (Eigen::Index i = 0; i < n; ++i)
    {
        const double sum = a.row(i).cwiseAbs().sum();
        if (sum > norm)
            norm = sum;
    }
    const CvxMatrixXd identity = CvxMatrixXd::Identity(n, n);
    if (norm == 0.0)
        return identity;

    const int s = padeScalingPower(norm);
    // Scaling by a power of two is exact; ldexp also reaches 2^-1100.
    const CvxMatrixXd h = a.unaryExpr([s](double x) { return std::ldexp(x, -s); });
    const CvxMatrixXd h2 = h * h;

    // Padé coefficients by recurrence; degree 6 starts 1, 1/2, 5/44. The degree must be at least
    // 1, as c[degree - 1] is read below.
    std::vector<double> c(degree + 1);
    c[0] = 1.0;
    for (int k = 1; k <= degree; ++k)
        c[k] = c[k - 1] * (degree + 1 - k) / (k * (2.0 * degree + 1 - k));

    // Two Horner schemes in h2 take turns, one for the even powers and one for the odd. For degree
    // 6, q ends with the even powers and p with the odd ones, which still lack a factor h.
    CvxMatrixXd q = c[degree] * identity;
    CvxMatrixXd p = c[degree - 1] * identity;
    bool odd = true;
    for (int k = degree - 1; k >= 1; --k)
    {
        if (odd)
            q = q * h2 + c[k - 1] * identity;
        else
            p = p * h2 + c[k - 1] * identity;
        odd = !odd;
    }
    if (odd)
        q = q * h;
    else
        p = p * h;
    q -= p;

    const Eigen::FullPivLU<CvxMatrixXd> lu(q);
    // A singular denominator gives an empty matrix, which callers must expect.
    if (!lu.isInvertible())
        return CvxMatrixXd();
    // With q now even minus odd, this equals (even + odd) / (even - odd). For an odd degree the
    // roles of q and p are swapped, which flips the sign, hence the negation.
    CvxMatrixXd e = identity + 2.0 * (lu.inverse() * p);
    if (odd)
        e = -e;
    // Undoes the scaling: exp(a) is exp(a / 2^s) squared s times.
    for (int k = 0; k < s; ++k)
        e = e * e;
    return e;
}

CvxMatrixXd cvxMatExponential(const CvxMatrixXd& m)
{
    return padeExponential(m, 6);
}
