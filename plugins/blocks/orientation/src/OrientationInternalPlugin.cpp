// The orientation fusion blocks.
#include "Orientation/FilterAGMAttitude_v5.h"
#include "Orientation/FilterXSENSAttitude.h"
#include "Weft/Blocks/BlockPlugin.h"

class OrientationInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    OrientationInternalPlugin() : BlockPlugin({"OrientationInternal", "1.3.1", "Tue 06/27/2017"})
    {
        addBlocks<FilterAGMAttitude_v5, FilterXSENSAttitude>();
    }
};

WEFT_BLOCK_PLUGIN(OrientationInternalPlugin)
