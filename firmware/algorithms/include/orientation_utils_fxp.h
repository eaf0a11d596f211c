/* Gyroscope integration and attitude corrections. */
#ifndef ORIENTATION_UTILS_FXP_H
#define ORIENTATION_UTILS_FXP_H

#include <stdint.h>

#endif
