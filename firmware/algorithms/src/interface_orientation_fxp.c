#include "interface_orientation_fxp.h"
