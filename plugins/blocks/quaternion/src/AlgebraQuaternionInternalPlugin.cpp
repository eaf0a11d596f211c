// The quaternion algebra blocks in double precision.
#include "Quaternion/QuaternionBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

class AlgebraQuaternionInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    AlgebraQuaternionInternalPlugin()
        : BlockPlugin({"AlgebraQuaternionInternal", "1.2.4", "Tue 06/27/2017"})
    {
        // FilterQuaternionInv and FilterQuaternionInverse compute the same but are separate types,
        // so both are registered and either name can be used to create a block.
        addBlocks<FilterQuaternionInv, FilterQuaternionConjugate, FilterQuaternionExp,
                  FilterQuaternionInverse, FilterQuaternionLog, FilterQuaternionMult,
                  FilterQuaternionPower>();
    }
};

WEFT_BLOCK_PLUGIN(AlgebraQuaternionInternalPlugin)
