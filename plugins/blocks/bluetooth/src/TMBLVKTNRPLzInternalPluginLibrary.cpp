// The plug-in library's entry points.
#include "Weft/Blocks/Bluetooth/TMBLVKTNRPLzInternalPlugin.h"

WEFT_BLOCK_PLUGIN(Weft::Blocks::Bluetooth::TMBLVKTNRPLzInternalPlugin)
