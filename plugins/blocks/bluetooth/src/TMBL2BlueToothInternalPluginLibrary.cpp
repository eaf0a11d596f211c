// The plug-in library's entry points.
#include "Weft/Blocks/Bluetooth/TMBL2BlueToothInternalPlugin.h"

WEFT_BLOCK_PLUGIN(Weft::Blocks::Bluetooth::TMBL2BlueToothInternalPlugin)
