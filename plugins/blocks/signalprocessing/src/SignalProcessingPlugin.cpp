// The "SignalProcessing" plug-in: the public signal-processing blocks.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/SignalProcessing/FilterButterworthFilter.h"
#include "Weft/Blocks/SignalProcessing/FilterDecimator.h"
#include "Weft/Blocks/SignalProcessing/FilterWaveGenerator.h"

namespace Weft
{
namespace Blocks
{

class SignalProcessingPlugin : public BlockPlugin
{
public:
    SignalProcessingPlugin() : BlockPlugin({"SignalProcessing", "1.3.3", "Fri 06/23/2017"})
    {
        // Registration order.
        addBlocks<FilterButterworthFilter, FilterDecimator, FilterWaveGenerator>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::SignalProcessingPlugin)
