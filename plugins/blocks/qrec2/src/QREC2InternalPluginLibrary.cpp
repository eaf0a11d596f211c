// The plug-in library's entry points.
#include "Weft/Blocks/Qrec2/QREC2InternalPlugin.h"

WEFT_BLOCK_PLUGIN(Weft::Blocks::Qrec2::QREC2InternalPlugin)
