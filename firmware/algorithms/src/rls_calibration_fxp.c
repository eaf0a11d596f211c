#include "rls_calibration_fxp.h"
