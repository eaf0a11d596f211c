// The plug-in library's entry points.
#include "Weft/Blocks/Tmbl2/TMBL2InternalPlugin.h"

WEFT_BLOCK_PLUGIN(Weft::Blocks::Tmbl2::TMBL2InternalPlugin)
