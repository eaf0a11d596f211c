#include "Weft/Blocks/Calibration/EllipsoidFit.h"

#include "Weft/Blocks/MatrixArithmetic.h"

#include <Eigen/QR>
#include <Eigen/SVD>

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

// Keeps the first iteration's squares of raw values near 1, so that the
// pseudo-inverse's absolute cut-off does not discard real singular values.
const double DesignScale = 4e9;

// The least-squares solution of design p = 1 by the truncated pseudo-inverse,
// singular values of at most 1e-10 counting as zero. The SVD is Eigen's
// Jacobi SVD as it runs on a tall matrix, of the R factor of a column-pivoting
// QR; only Q^T 1 is formed from Q, so memory and time stay linear in the rows.
bool solveQuadric(const Eigen::MatrixXd& design, Eigen::VectorXd& p)
{
    if (design.rows() < 9)
        return false;
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
    Eigen::VectorXd qtOnes = Eigen::VectorXd::Ones(design.rows());
    qtOnes.applyOnTheLeft(qr.householderQ().adjoint());
    const Eigen::Matrix<double, 9, 9> r = qr.matrixQR().topRows<9>().triangularView<Eigen::Upper>();
    const Eigen::JacobiSVD<Eigen::Matrix<double, 9, 9>> svd(r, Eigen::ComputeFullU |
                                                                   Eigen::ComputeFullV);
    // NaN or infinity: the factors are left unset.
    if (svd.info() != Eigen::Success)
        return false;
    const Eigen::Matrix<double, 9, 1> inverted = svd.singularValues().unaryExpr(
        [](double s) { return std::abs(s) > 1e-10 ? 1.0 / s : 0.0; });
    const Eigen::Matrix<double, 9, 1> solution =
        svd.matrixV() * inverted.asDiagonal() * svd.matrixU().transpose() * qtOnes.head<9>();
    p = qr.colsPermutation() * solution;
    return p.allFinite();
}

// The quadric p0 x^2 + p1 x + p2 y^2 + p3 y + p4 z^2 + p5 z + p6 xy + p7 yz
// + p8 xz = 1 as an increment: U^T U its quadratic part, d its centre.
bool quadricToIncrement(Eigen::VectorXd p, CvxMatrixXd& u, CvxMatrixXd& d)
{
    if (p(0) < 0)
        p = -p;
    u.setZero(3, 3);
    if (p(0) <= 0)
        return false;
    u(0, 0) = std::sqrt(p(0));
    u(0, 1) = (p(6) * 0.5) / u(0, 0);
    u(0, 2) = (p(8) * 0.5) / u(0, 0);
    const double r11 = p(2) - u(0, 1) * u(0, 1);
    if (!(r11 > 0))
        return false;
    u(1, 1) = std::sqrt(r11);
    u(1, 2) = (p(7) * 0.5 - u(0, 1) * u(0, 2)) / u(1, 1);
    const double r22 = p(4) - u(0, 2) * u(0, 2) - u(1, 2) * u(1, 2);
    if (!(r22 > 0))
        return false;
    u(2, 2) = std::sqrt(r22);

    CvxMatrixXd q(3, 3);
    q << -2 * p(0), -p(6), -p(8), -p(6), -2 * p(2), -p(7), -p(8), -p(7), -2 * p(4);
    if (!q.allFinite())
        return false;
    CvxMatrixXd qInverse;
    if (!tryInvertMatrix(q, qInverse))
        return false;
    d = qInverse * Eigen::Vector3d(p(1), p(3), p(5));
    return true;
}

} // namespace

bool EllipsoidFit::fit(const CvxMatrixXd& rows, int iterations, CvxMatrixXd& gain,
                       CvxMatrixXd& offset)
{
    Eigen::Index j = 0;
    for (Eigen::Index i = 0; i < rows.rows(); ++i)
        if (rows(i, 0) != 0 || rows(i, 1) != 0 || rows(i, 2) != 0)
            ++j;
    CvxMatrixXd data(j, 3);
    j = 0;
    for (Eigen::Index i = 0; i < rows.rows(); ++i)
        if (rows(i, 0) != 0 || rows(i, 1) != 0 || rows(i, 2) != 0)
            data.row(j++) = rows.row(i).leftCols(3);

    CvxMatrixXd totalGain = CvxMatrixXd::Identity(3, 3);
    CvxMatrixXd totalOffset = CvxMatrixXd::Zero(3, 1);
    CvxMatrixXd u = CvxMatrixXd::Identity(3, 3);
    CvxMatrixXd d = CvxMatrixXd::Zero(3, 1);
    Eigen::MatrixXd design(data.rows(), 9);
    Eigen::VectorXd p;
    for (int k = 0; k < iterations; ++k)
    {
        data = (data.rowwise() - d.transpose().row(0)) * u.transpose();
        for (Eigen::Index i = 0; i < data.rows(); ++i)
        {
            const double x = data(i, 0), y = data(i, 1), z = data(i, 2);
            const double terms[9] = {x * x, x, y * y, y, z * z, z, x * y, y * z, x * z};
            for (int t = 0; t < 9; ++t)
                design(i, t) = terms[t];
        }
        if (k == 0)
            design /= DesignScale;
        if (!solveQuadric(design, p))
            return false;
        if (k == 0)
            p /= DesignScale;
        if (!quadricToIncrement(p, u, d) || !u.allFinite() || !d.allFinite())
            return false;
        CvxMatrixXd totalInverse;
        if (!tryInvertMatrix(totalGain, totalInverse))
            return false;
        totalOffset += totalInverse * d;
        if (!totalOffset.allFinite())
            return false;
        totalGain = u * totalGain;
    }
    if (!totalGain.allFinite() || !totalOffset.allFinite())
        return false;
    gain = totalGain;
    offset = totalOffset;
    return true;
}

CvxMatrixXd EllipsoidFit::toLowerTriangular(const CvxMatrixXd& a)
{
    // M = G^-T, lower triangular.
    const double m00 = 1 / a(0, 0), m11 = 1 / a(1, 1), m22 = 1 / a(2, 2);
    const double m10 = -a(0, 1) * m00 * m11;
    const double m20 = -a(0, 2) * m00 * m22 - m22 * a(1, 2) * m10;
    const double m21 = -a(1, 2) * m11 * m22;
    // M = Q R by Gram-Schmidt on its columns.
    const double r00 = std::sqrt(m00 * m00 + m10 * m10 + m20 * m20);
    const double r01 = (m21 * m20 + m10 * m11) / r00;
    const double r11 = std::sqrt(m21 * m21 + m11 * m11 - r01 * r01);
    const double r02 = m20 * m22 / r00;
    const double r12 = (m21 * m22 - r02 * r01) / r11;
    const double r22 = std::sqrt(m22 * m22 - r02 * r02 - r12 * r12);
    // L = R^-T.
    CvxMatrixXd l = CvxMatrixXd::Zero(3, 3);
    l(0, 0) = 1 / r00;
    l(1, 1) = 1 / r11;
    l(2, 2) = 1 / r22;
    l(1, 0) = -l(1, 1) * l(0, 0) * r01;
    l(2, 0) = -l(2, 2) * l(0, 0) * r02 - l(2, 2) * l(1, 0) * r12;
    l(2, 1) = -r12 * l(2, 2) * l(1, 1);
    return l;
}

} // namespace Blocks
} // namespace Weft
