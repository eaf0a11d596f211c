// The plug-in library's entry points.
#include "Weft/Blocks/Tmbl4/TMBL4InternalPlugin.h"

WEFT_BLOCK_PLUGIN(Weft::Blocks::Tmbl4::TMBL4InternalPlugin)
