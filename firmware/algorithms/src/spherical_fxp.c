#include "spherical_fxp.h"
