#include "interface_calibration_gyr_fxp.h"
