// The plug-in library's entry points.
#include "Hub/HBXPlugin.h"

WEFT_BLOCK_PLUGIN(Hub::HBXPlugin)
