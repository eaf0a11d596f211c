// Rotation conversions that may also stand in embeddable groups.
#include "Orientation/RotationConversionBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

// Registers seven conversion blocks in a single addBlocks call, between angle-axis, Euler angle,
// quaternion and rotation matrix forms; a further block joins by being added to that type list.
class OrientationUtilsEmbeddablePlugin : public Weft::Blocks::BlockPlugin
{
public:
    OrientationUtilsEmbeddablePlugin()
        : BlockPlugin({"OrientationUtilsEmbeddable", "1.3.1", "Tue 06/27/2017"})
    {
        addBlocks<BlockAngleAxisToQuaternion, BlockEulerAnglesToRotMatrix,
                  BlockQuaternionToAngleAxis, BlockQuaternionToRotMatrix, BlockRotMatrixToAngleAxis,
                  BlockRotMatrixToEulerAngles, BlockRotMatrixToQuaternion>();
    }
};

WEFT_BLOCK_PLUGIN(OrientationUtilsEmbeddablePlugin)
