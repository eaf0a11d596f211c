/* Scalar product, rotation vector and trigonometry in fixed point. */
#ifndef VLTN_GEOMETRY_FXP_H
#define VLTN_GEOMETRY_FXP_H

#include <stdint.h>

#endif
