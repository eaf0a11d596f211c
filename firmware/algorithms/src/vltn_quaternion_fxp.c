#include "vltn_quaternion_fxp.h"
