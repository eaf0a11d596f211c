// The plug-in library's entry points.
#include "Hub/HBX4048Plugin.h"

WEFT_BLOCK_PLUGIN(Hub::HBX4048Plugin)
