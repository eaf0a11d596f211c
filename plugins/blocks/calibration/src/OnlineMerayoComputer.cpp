/*
 * Fits an ellipsoid to a stream of 3D points and turns it into a calibration for which gain *
 * (point - offset) lies on the unit sphere. Each accepted point becomes a vector of quadric terms
 * whose outer product is blended into the running matrix _p. solve takes the direction that _p
 * weighs least as the quadric's coefficients and factors that quadric into gain and offset.
 * Changing the term set or the forgetting factor restarts the accumulation.
 */
#include "Weft/Blocks/Calibration/OnlineMerayoComputer.h"

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <Eigen/SVD>

#include <cmath>

namespace Weft
{
namespace Blocks
{

OnlineMerayoComputer::OnlineMerayoComputer()
{
    reset();
}

void OnlineMerayoComputer::reset()
{
    _p.setZero(termCount(), termCount());
    _count = 0;
    _lastPoint.setZero();
}

void OnlineMerayoComputer::setForgettingFactor(double factor)
{
    if (factor == _forgettingFactor)
        return;
    _forgettingFactor = factor;
    reset();
}

void OnlineMerayoComputer::setCrossAxis(bool crossAxis)
{
    if (crossAxis == _crossAxis)
        return;
    _crossAxis = crossAxis;
    reset();
}

void OnlineMerayoComputer::setSaturationThresholds(double maximum, double minimum)
{
    _saturationMax = maximum;
    _saturationMin = minimum;
}

void OnlineMerayoComputer::setMinDistance(double distance)
{
    _minDistance = distance;
}

bool OnlineMerayoComputer::addSamples(const CvxMatrixXd& samples)
{
    if (samples.rows() <= 0 || samples.cols() != 3)
        return false;
    for (Eigen::Index i = 0; i < samples.rows(); ++i)
        addSample(samples(i, 0), samples(i, 1), samples(i, 2));
    return true;
}

void OnlineMerayoComputer::addSample(double x, double y, double z)
{
    // Written as a negated test so that NaN is dropped too; both bounds are exclusive.
    for (const double v : {x, y, z})
        if (!(v > _saturationMin && v < _saturationMax))
            return;
    const Eigen::RowVector3d point(x, y, z);
    // After a reset _lastPoint is the origin, so a first point closer to it than _minDistance is
    // skipped as well.
    if ((point - _lastPoint).norm() < _minDistance)
        return;
    Eigen::VectorXd q(termCount());
    if (_crossAxis)
        q << x * x, y * y, z * z, x * y, x * z, y * z, x, y, z, 1;
    else
        q << x * x, y * y, z * z, x, y, z, 1;
    _lastPoint = point;
    // A factor of 0 selects the plain mean: the second point gives (1 * _p + q * q^T) / 2.
    if (_forgettingFactor != 0)
        _p = (1 - _forgettingFactor) * _p + _forgettingFactor * q * q.transpose();
    else
        _p = (_count * _p + q * q.transpose()) / (_count + 1);
    ++_count;
}

int OnlineMerayoComputer::solve(CvxMatrixXd& gain, CvxMatrixXd& offset, CvxMatrixXd& singularValues,
                                CvxMatrixXd& vectorP, const CvxMatrixXd* correlation)
{
    const Eigen::Index n = termCount();
    if (correlation)
    {
        if (correlation->cols() != n)
            return BadWidth;
        if (correlation->rows() != n)
            return BadHeight;
        _p = *correlation;
    }
    const Eigen::MatrixXd p = _p;
    const double determinant = p.size() == 0 ? 1.0 : p.partialPivLu().determinant();
    _lastDeterminant = determinant;
    if (determinant < _minDeterminant)
        return Failed;

    // Singular values come in decreasing order, so the last column of V is the unit vector with
    // the smallest v^T p v.
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(p, Eigen::ComputeFullV);
    singularValues = svd.singularValues();
    Eigen::VectorXd v = svd.matrixV().col(n - 1);
    // v and -v describe the same surface, but the Cholesky factor needs positive squares.
    if (v(0) < 0)
        v = -v;
    vectorP = v;
    if (v(1) < 0 || v(2) < 0)
        return Failed;

    Eigen::Matrix3d a;
    Eigen::Vector3d b;
    double k;
    if (_crossAxis)
    {
        // Cross coefficients are halved because the symmetric form counts each of them twice.
        a << v(0), v(3) * 0.5, v(4) * 0.5, v(3) * 0.5, v(1), v(5) * 0.5, v(4) * 0.5, v(5) * 0.5,
            v(2);
        b << v(6), v(7), v(8);
        k = v(9);
    }
    else
    {
        a = Eigen::Vector3d(v(0), v(1), v(2)).asDiagonal();
        b << v(3), v(4), v(5);
        k = v(6);
    }
    // An indefinite quadric (a hyperboloid) leaves a finite but meaningless
    // unfinished factor: refused before anything is written.
    const Eigen::LLT<Eigen::Matrix3d> llt(a);
    if (llt.info() != Eigen::Success)
        return Failed;
    const Eigen::Matrix3d u = llt.matrixU();
    if (!u.allFinite())
        return Failed;

    // With a = u^T u, this solves u^T y = h and then u x = y, which puts the centre at -x. For a
    // sphere of radius 2 about (1, 0, 0): a = identity, b = (-2, 0, 0), k = -3, y = (-1, 0, 0),
    // radicand = 4, gain = 0.5 on the diagonal.
    const Eigen::Vector3d h = b / 2;
    Eigen::Vector3d y;
    for (int i = 0; i < 3; ++i)
    {
        double sum = h(i);
        for (int j = 0; j < i; ++j)
            sum -= u(j, i) * y(j);
        y(i) = sum / u(i, i);
    }
    const double radicand = y.squaredNorm() - k;
    if (radicand < 0)
        return Failed;
    const double s = 1 / std::sqrt(radicand);
    Eigen::Vector3d x;
    for (int i = 2; i >= 0; --i)
    {
        double sum = y(i);
        for (int j = i + 1; j < 3; ++j)
            sum -= u(i, j) * x(j);
        x(i) = sum / u(i, i);
    }
    offset = -x;
    gain = s * u;
    // A radicand of 0 makes s infinite and is caught here.
    if (!offset.allFinite() || !gain.allFinite())
        return Failed;
    return Success;
}

} // namespace Blocks
} // namespace Weft
