/* Interface of the orientation fusion. */
#ifndef INTERFACE_ORIENTATION_FXP_H
#define INTERFACE_ORIENTATION_FXP_H

#include <stdint.h>

#endif
