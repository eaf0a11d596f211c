// The plug-in library's entry points.
#include "Hub/KX5170Plugin.h"

WEFT_BLOCK_PLUGIN(Hub::KX5170Plugin)
