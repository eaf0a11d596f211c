// The orientation fusion blocks.
#include "Orientation/FilterAGMAttitude.h"
#include "Orientation/FilterXSENSAttitude.h"
#include "Weft/Blocks/BlockPlugin.h"

class OrientationInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    OrientationInternalPlugin() : BlockPlugin({"OrientationInternal", "1.3.1", "Tue 06/27/2017"})
    {
        addBlocks<FilterAGMAttitude_v5, FilterAGMAttitude_v6, FilterAGMAttitude_v7,
                  FilterAGMAttitude_v8, FilterXSENSAttitude>();
    }
};

WEFT_BLOCK_PLUGIN(OrientationInternalPlugin)
