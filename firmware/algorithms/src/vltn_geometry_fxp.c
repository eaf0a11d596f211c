#include "vltn_geometry_fxp.h"
