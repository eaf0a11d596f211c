/* Gyroscope integration and attitude corrections on Q30 quaternions
 * (w, x, y, z) that map the inertial frame to the body frame. A rotation
 * increment g is half the rotation vector of the step (rate * dt / 2 in
 * radians, Q30); propagation multiplies on the right: q = q * dq. Stateless;
 * outputs are caller-owned. */
#ifndef ORIENTATION_UTILS_FXP_H
#define ORIENTATION_UTILS_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* q = (1, 0, 0, 0); returns q. */
int32_t* vltn_reset_quat_q30(int32_t q[4]);

/* First order: q + q * (0, g), then one Newton step toward unit length
 * (approx1) or a full normalisation (approx2). */
void vltn_integrate_gyro_approx1_fxp(const int32_t g[3], int32_t q[4]);
void vltn_integrate_gyro_approx2_fxp(const int32_t g[3], int32_t q[4]);
/* Second order: dq = (1 - |g|^2 / 2, g), then a Newton step (approx3) or,
 * with the scalar part saturated on overflow, a full normalisation
 * (approx4). */
void vltn_integrate_gyro_approx3_fxp(const int32_t g[3], int32_t q[4]);
void vltn_integrate_gyro_approx4_fxp(const int32_t g[3], int32_t q[4]);
/* The exact increment by sine and cosine; |g| up to 0.05 takes dq = (1, g). */
void vltn_integrate_gyro_fast_trigo_fxp(const int32_t g[3], int32_t q[4]);
/* Second-order sub-steps small enough for the Newton step; g = 0 leaves q
 * untouched. */
void vltn_integrate_gyro_loop_fxp(const int32_t g[3], int32_t q[4]);

/* Attitude matrix from an acceleration and a magnetic field, row-major:
 * rows Y x A, Y, A with A the normalised acceleration and Y = A x M
 * normalised. A field parallel to the acceleration (Y of zero length) keeps
 * the previous content of the row built from it. */
void vltn_triad_fxp(const int32_t acc[3], const int32_t mag[3], int32_t r[9]);
/* Rows H, A x H, A with H = M x A, all normalised. */
void vltn_android_triad_fxp(const int32_t acc[3], const int32_t mag[3], int32_t r[9]);

/* Error vectors that turn q toward the measured gravity and toward the
 * measured horizontal field (whose reference lies in the inertial y-z
 * plane). */
void vltn_angle_from_acc_correction_fxp(const int32_t acc[3], const int32_t q[4],
                                        int32_t error[3]);
void vltn_angle_from_mag_correction_fxp(const int32_t mag[3], const int32_t q[4],
                                        int32_t error[3]);
/* One accelerometer correction: increment = error / 2, q propagated by it;
 * gravity receives the gravity direction of q before the step. */
void vltn_quat_6x_correction_fxp(const int32_t acc[3], int32_t q[4], int32_t increment[3],
                                 int32_t gravity[3]);
/* One accelerometer and magnetometer correction; the magnetometer part is
 * dropped whole when any of its components is below threshold in
 * magnitude. */
void vltn_quat_9x_correction_fxp(const int32_t acc[3], const int32_t mag[3], int32_t q[4],
                                 int32_t increment[3], int32_t threshold);

/* The inertial z axis in the body frame: the third column of
 * vlt_quaternion_to_rotation_R_ItoB. */
void vltn_quat_to_gravity_fxp(const int32_t q[4], int32_t v[3]);

#ifdef __cplusplus
}
#endif

#endif
