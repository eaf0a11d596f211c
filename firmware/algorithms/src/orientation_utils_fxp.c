#include "orientation_utils_fxp.h"
