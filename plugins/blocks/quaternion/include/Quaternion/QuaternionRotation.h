// Rotations by quaternions on matrix values: (w, x, y, z), scalar first,
// carried as four coefficients of any shape. R(q) turns sensor-frame vectors
// into the reference frame; nothing here normalises.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

// The 3x3 rotation matrix of q.
CvxMatrixXd quat_to_rotation_matrix(const CvxMatrixXd& q);
// (cos t, u sin t) as a 1x4 row, for an axis u of three coefficients; callers
// pass half the rotation angle.
CvxMatrixXd quat_from_axis_angle(const CvxMatrixXd& axis, double t);
// The 4x4 matrix M(p) with q M(p) = q (x) p for a 1x4 row q.
CvxMatrixXd quat_product_matrix(const CvxMatrixXd& p);
// Every row v of a three-column matrix carried into the reference frame
// (V R(q)^T), or with toSensor back into the sensor frame (V R(q)).
CvxMatrixXd rotate_by_quaternion(const CvxMatrixXd& q, const CvxMatrixXd& vectors, bool toSensor);
