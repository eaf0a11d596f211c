// The direction cosine matrix of a quaternion.
#include "Orientation/OrientationUtilityBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

// Registers FilterQuaternionToDCM alone; FilterRelativeAttitude and FilterSetReference are left to
// OrientationUtilsPlugin, so none of the three is registered twice.
class OrientationUtilsInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    OrientationUtilsInternalPlugin()
        : BlockPlugin({"OrientationUtilsInternal", "1.3.1", "Tue 06/27/2017"})
    {
        addBlocks<FilterQuaternionToDCM>();
    }
};

WEFT_BLOCK_PLUGIN(OrientationUtilsInternalPlugin)
