/*
 * Scores a recording for a trial set of gyro gains or accelerometer offsets, where lower is
 * better. Each function integrates the scaled gyro rates row by row into a rotation and boils the
 * result down to one number. Callers must pass matrices with equal row counts, three columns of
 * gyro and sensor data and at least one of time.
 */
#include "Weft/Blocks/Calibration/GainCriteria.h"

#include "Weft/Blocks/Calibration/GyroRotation.h"

#include <Eigen/Dense>

namespace Weft
{
namespace Blocks
{

namespace
{

// Returned when there is too little data to score, and far above any real score.
constexpr double NoCriterion = 1e99;
constexpr Eigen::Index MinRows = 100;
constexpr double SegmentGap = 0.1;
// Limits on the squared norm, which spare a square root: the norm must lie between 0.9 and 1.1.
constexpr double MinSquaredNorm = 0.81;
constexpr double MaxSquaredNorm = 1.1 * 1.1;

// Sums of one segment's accepted rows.
struct SpreadSegment
{
    // Per-axis sums are enough for a variance, so no rows are stored.
    Eigen::Array3d sum = Eigen::Array3d::Zero();
    Eigen::Array3d squares = Eigen::Array3d::Zero();
    long count = 0;
};

} // namespace

double magnetometerSpreadCriterion(const CvxMatrixXd& mag, const CvxMatrixXd& gyro,
                                   const CvxMatrixXd& time, const Eigen::RowVector3d& gyroGains)
{
    const Eigen::Index n = gyro.rows();
    if (n < MinRows)
        return NoCriterion;
    Eigen::Matrix3d r = Eigen::Matrix3d::Identity();
    Eigen::Array3d weighted = Eigen::Array3d::Zero();
    long total = 0;
    SpreadSegment segment;
    // A segment with fewer than two rows has no variance: it adds nothing
    // and its rows leave the total.
    auto close = [&]()
    {
        if (segment.count >= 2)
        {
            const double k = static_cast<double>(segment.count);
            // Sample variance times row count. For 1, 2, 3 on one axis: sum 6, squares 14, (14 -
            // 12) / 2 = 1, weighted 3.
            weighted += k * ((segment.squares - segment.sum.square() / k) / (k - 1.0));
            total += segment.count;
        }
        segment = SpreadSegment();
    };
    double previous = time(0, 0);
    for (Eigen::Index i = 0; i < n; ++i)
    {
        const double t = time(i, 0);
        const double dt = t - previous;
        previous = t;
        // Written as a negation so that a NaN step also ends the segment. The row after a gap only
        // restarts the clock and is not counted.
        if (!(dt < SegmentGap))
        {
            close();
            r.setIdentity();
            continue;
        }
        const Eigen::RowVector3d rate = gyro.row(i).head<3>().cwiseProduct(gyroGains);
        // Builds the transpose of the product R1 R2 ... Ri, so that m * r below turns a row vector
        // back to the segment's starting frame.
        r = rotationFromAngularRate(rate, dt).transpose() * r;
        const Eigen::RowVector3d m = mag.row(i).head<3>();
        const double q = m.squaredNorm();
        // A row outside the band is left out of the sums, but its rotation is already in r, so
        // later rows stay aligned.
        if (q > MinSquaredNorm && q < MaxSquaredNorm)
        {
            const Eigen::Array3d v = (m * r).transpose().array();
            segment.sum += v;
            segment.squares += v.square();
            ++segment.count;
        }
    }
    // No gap follows the last segment, so it is closed here.
    close();
    if (total == 0)
        return NoCriterion;
    // The mean variance over three axes and all counted rows.
    return weighted.sum() / 3.0 / static_cast<double>(total);
}

double closedPathCriterion(const CvxMatrixXd& gyro, const CvxMatrixXd& time,
                           const Eigen::RowVector3d& gyroGains)
{
    const Eigen::Index n = gyro.rows();
    if (n < MinRows)
        return NoCriterion;
    Eigen::Matrix3d r = Eigen::Matrix3d::Identity();
    double previous = time(0, 0);
    for (Eigen::Index i = 0; i < n; ++i)
    {
        const double t = time(i, 0);
        r = r *
            rotationFromAngularRate(gyro.row(i).head<3>().cwiseProduct(gyroGains), t - previous);
        previous = t;
    }
    // The trace is 3 for no net rotation and -1 for a half turn, so the score runs from -3, a
    // closed path, to 1.
    return -r.trace();
}

double gravityNormCriterion(const CvxMatrixXd& acc, const CvxMatrixXd& gyro,
                            const CvxMatrixXd& time, const Eigen::RowVector3d& gyroGains,
                            const Eigen::RowVector3d& accOffsets)
{
    const Eigen::Index n = gyro.rows();
    if (n < MinRows)
        return NoCriterion;
    Eigen::Matrix3d r = Eigen::Matrix3d::Identity();
    Eigen::RowVector3d sum = Eigen::RowVector3d::Zero();
    double previous = time(0, 0);
    for (Eigen::Index i = 0; i < n; ++i)
    {
        const double t = time(i, 0);
        const Eigen::RowVector3d rate = gyro.row(i).head<3>().cwiseProduct(gyroGains);
        r = rotationFromAngularRate(rate, t - previous).transpose() * r;
        previous = t;
        sum += (acc.row(i).head<3>() - accOffsets) * r;
    }
    // Samples are expected in units where gravity is 1: a mean of length 0.98 scores 0.02.
    return std::abs(sum.norm() / static_cast<double>(n) - 1.0);
}

} // namespace Blocks
} // namespace Weft
