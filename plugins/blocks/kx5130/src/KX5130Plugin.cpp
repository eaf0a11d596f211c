// The plug-in library's entry points.
#include "Hub/KX5130Plugin.h"

WEFT_BLOCK_PLUGIN(Hub::KX5130Plugin)
