// The embeddable matrix plug-in "AlgebraMatrixEmbeddable".
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/EmbeddableMatrixBlocks.h"

namespace Weft
{
namespace Blocks
{

// Lists the blocks that run the float kernels. BlockPlugin is constructed first, from the name,
// version and date strings, so addBlocks can be called on it in the constructor body.
class AlgebraMatrixEmbeddablePlugin : public BlockPlugin
{
public:
    AlgebraMatrixEmbeddablePlugin()
        : BlockPlugin({"AlgebraMatrixEmbeddable", "1.2.4", "Tue 06/27/2017"})
    {
        addBlocks<BlockMatrixDeterminant, BlockMatrixDotProduct, BlockMatrixInverse,
                  BlockMatrixMult, BlockMatrixTrace, BlockMatrixTranspose>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::AlgebraMatrixEmbeddablePlugin)
