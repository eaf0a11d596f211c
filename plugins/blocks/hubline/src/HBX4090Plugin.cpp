// The plug-in library's entry points.
#include "Hub/HBX4090Plugin.h"

WEFT_BLOCK_PLUGIN(Hub::HBX4090Plugin)
