// The "SignalProcessingEmbeddable" plug-in: the signal-processing blocks that
// may go into an embeddable group.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/SignalProcessing/BlockEdge.h"
#include "Weft/Blocks/SignalProcessing/BlockFastFourierTransform.h"

namespace Weft
{
namespace Blocks
{

class SignalProcessingEmbeddablePlugin : public BlockPlugin
{
public:
    SignalProcessingEmbeddablePlugin()
        : BlockPlugin({"SignalProcessingEmbeddable", "1.3.3", "Fri 06/23/2017"})
    {
        // Registration order.
        addBlocks<BlockEdge, BlockFastFourierTransform>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::SignalProcessingEmbeddablePlugin)
