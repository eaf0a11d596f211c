// The plug-in library's entry points.
#include "Weft/Blocks/Tmbl3/TMBL3InternalPlugin.h"

WEFT_BLOCK_PLUGIN(Weft::Blocks::Tmbl3::TMBL3InternalPlugin)
