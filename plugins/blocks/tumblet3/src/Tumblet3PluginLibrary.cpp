// The plug-in library's entry points.
#include "Weft/Blocks/Tumblet3/Tumblet3Plugin.h"

WEFT_BLOCK_PLUGIN(Weft::Blocks::Tumblet3::Tumblet3Plugin)
