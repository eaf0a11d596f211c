// Rotation matrices relative to a reference.
#include "Orientation/OrientationUtilityBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

// Registers the two blocks that keep a reference between samples, one taking it from an input, the
// other capturing it on request.
class OrientationUtilsPlugin : public Weft::Blocks::BlockPlugin
{
public:
    OrientationUtilsPlugin() : BlockPlugin({"OrientationUtils", "1.3.1", "Tue 06/27/2017"})
    {
        addBlocks<FilterRelativeAttitude, FilterSetReference>();
    }
};

WEFT_BLOCK_PLUGIN(OrientationUtilsPlugin)
