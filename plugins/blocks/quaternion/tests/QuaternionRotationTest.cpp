// The rotation helpers against rotations written out by hand: about z, the
// product matrix against the Hamilton product, and the two directions of
// rotate_by_quaternion undoing each other.
#include "BlockTest/MatrixCompare.h"

#include "Quaternion/QuaternionMath.h"
#include "Quaternion/QuaternionRotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using BlockTest::matricesMatch;
using BlockTest::matrix;
using BlockTest::within;

CvxMatrixXd rz(double theta)
{
    return matrix(
        3, 3, {std::cos(theta), -std::sin(theta), 0, std::sin(theta), std::cos(theta), 0, 0, 0, 1});
}

TEST(QuaternionRotationTest, aHalfAngleAboutZGivesTheRotationAboutZ)
{
    const double theta = 0.7;
    const CvxMatrixXd q = quat_from_axis_angle(matrix(3, 1, {0, 0, 1}), theta / 2);
    EXPECT_TRUE(matricesMatch(matrix(1, 4, {std::cos(0.35), 0, 0, std::sin(0.35)}), q));
    EXPECT_TRUE(matricesMatch(rz(theta), quat_to_rotation_matrix(q), within(1e-15)));
    // Unnormalised quaternions are taken as they are: R(2q) = 4 R(q).
    EXPECT_TRUE(matricesMatch(4 * rz(theta), quat_to_rotation_matrix(2 * q), within(1e-14)));
}

TEST(QuaternionRotationTest, theProductMatrixMultipliesOnTheRight)
{
    const CvxMatrixXd q = matrix(1, 4, {0.3, -1.2, 0.5, 2.0});
    const CvxMatrixXd p = matrix(1, 4, {-0.7, 0.1, 1.5, -0.4});
    EXPECT_TRUE(matricesMatch(quatProduct(q, p), q * quat_product_matrix(p), within(1e-15)));
    EXPECT_TRUE(matricesMatch(matrix(4, 4,
                                     {-0.7, 0.1, 1.5, -0.4, -0.1, -0.7, 0.4, 1.5, -1.5, -0.4, -0.7,
                                      -0.1, 0.4, -1.5, 0.1, -0.7}),
                              quat_product_matrix(p)));
}

TEST(QuaternionRotationTest, rotatesRowsBothWays)
{
    const CvxMatrixXd axis = matrix(1, 3, {1, 2, 2}) / 3.0;
    const CvxMatrixXd q = quat_from_axis_angle(axis, 0.4);
    const CvxMatrixXd sensor = matrix(2, 3, {1, 0, 0, 0.2, -0.5, 0.9});
    const CvxMatrixXd reference = rotate_by_quaternion(q, sensor, false);
    const CvxMatrixXd r = quat_to_rotation_matrix(q);
    EXPECT_TRUE(matricesMatch((r * sensor.transpose()).transpose(), reference, within(1e-15)));
    EXPECT_TRUE(matricesMatch(sensor, rotate_by_quaternion(q, reference, true), within(1e-15)));
    // The axis itself does not move.
    EXPECT_TRUE(matricesMatch(axis, rotate_by_quaternion(q, axis, false), within(1e-15)));
}

} // namespace
