#include "interface_calibration_acc_mag_fxp.h"
