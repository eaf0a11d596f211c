/* Quaternion algebra and rotations on Q30 quaternions (w, x, y, z). */
#ifndef VLTN_QUATERNION_FXP_H
#define VLTN_QUATERNION_FXP_H

#include <stdint.h>

#endif
