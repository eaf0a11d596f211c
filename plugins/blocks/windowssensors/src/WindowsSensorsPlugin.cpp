/*
 * Names WindowsSensorsPlugin to the macro for block plugins; nothing else happens here.
 */
#include "Weft/Blocks/WindowsSensors/WindowsSensorsPlugin.h"

WEFT_BLOCK_PLUGIN(WindowsSensorsPlugin)
