#include "gyro_cal_fnm_fxp.h"
