/*
 * Turns quaternions into 3x3 rotation matrices and 4x4 product matrices, and rotates sets of
 * vectors stored one per row. rotate_by_quaternion builds on quat_to_rotation_matrix, which does
 * not normalise, so a quaternion of another length than 1 also scales the vectors by its squared
 * length.
 */
#include "Quaternion/QuaternionRotation.h"

#include "Quaternion/QuaternionMath.h"

#include <cmath>

CvxMatrixXd quat_to_rotation_matrix(const CvxMatrixXd& q)
{
    const double w = q.data()[0], x = q.data()[1], y = q.data()[2], z = q.data()[3];
    CvxMatrixXd r(3, 3);
    r << w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y),
        2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x),
        2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z;
    return r;
}

CvxMatrixXd quat_from_axis_angle(const CvxMatrixXd& axis, double t)
{
    // t is half the rotation angle, and the axis must have length 1 for the result to be a unit
    // quaternion.
    const double s = std::sin(t);
    CvxMatrixXd q(1, 4);
    q << std::cos(t), axis.data()[0] * s, axis.data()[1] * s, axis.data()[2] * s;
    return q;
}

CvxMatrixXd quat_product_matrix(const CvxMatrixXd& p)
{
    // Row i is e_i (x) p, e_i the i-th unit quaternion: then q M = q (x) p.
    CvxMatrixXd m(4, 4);
    for (int i = 0; i < 4; ++i)
    {
        double unit[4] = {0.0, 0.0, 0.0, 0.0};
        unit[i] = 1.0;
        // The product is written straight into the matrix, which relies on the four elements of a
        // row lying next to each other in memory.
        quatMultiply(unit, p.data(), m.row(i).data());
    }
    return m;
}

CvxMatrixXd rotate_by_quaternion(const CvxMatrixXd& q, const CvxMatrixXd& vectors, bool toSensor)
{
    const CvxMatrixXd r = quat_to_rotation_matrix(q);
    // For row vectors, v * R is the transpose of R^T * v^T, so this branch applies the inverse
    // rotation of a unit q and the one below applies R itself.
    if (toSensor)
        return vectors * r;
    return vectors * r.transpose();
}
