// The quaternion blocks that may also stand in embeddable groups.
#include "Quaternion/EmbeddableQuaternionBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

// All its work is in the constructor, which passes the description to the base class and registers
// the six single-precision blocks. A new kernel block must be added to that list as well.
class AlgebraQuaternionEmbeddablePlugin : public Weft::Blocks::BlockPlugin
{
public:
    AlgebraQuaternionEmbeddablePlugin()
        : BlockPlugin({"AlgebraQuaternionEmbeddable", "1.2.4", "Tue 06/27/2017"})
    {
        addBlocks<BlockQuaternionConjugate, BlockQuaternionExp, BlockQuaternionInverse,
                  BlockQuaternionLog, BlockQuaternionMult, BlockQuaternionPower>();
    }
};

WEFT_BLOCK_PLUGIN(AlgebraQuaternionEmbeddablePlugin)
