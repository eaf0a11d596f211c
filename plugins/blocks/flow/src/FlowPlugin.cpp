// The "Flow" plug-in: small blocks that sum, count, route, gate and pace
// matrix values.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/Flow/FilterAccumulator.h"
#include "Weft/Blocks/Flow/FilterCounter.h"
#include "Weft/Blocks/Flow/FilterDemux.h"
#include "Weft/Blocks/Flow/FilterEnable.h"
#include "Weft/Blocks/Flow/FilterGapFilling.h"
#include "Weft/Blocks/Flow/FilterGetTimestamp.h"
#include "Weft/Blocks/Flow/FilterIsComing.h"
#include "Weft/Blocks/Flow/FilterMux.h"
#include "Weft/Blocks/Flow/FilterOnce.h"
#include "Weft/Blocks/Flow/FilterOneShot.h"

namespace Weft
{
namespace Blocks
{

class FlowPlugin : public BlockPlugin
{
public:
    FlowPlugin() : BlockPlugin({"Flow", "1.1.4", "Thu 05/04/2017"})
    {
        // Registration order.
        addBlocks<FilterAccumulator, FilterCounter, FilterDemux, FilterEnable, FilterGapFilling,
                  FilterGetTimestamp, FilterIsComing, FilterMux, FilterOnce, FilterOneShot>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::FlowPlugin)
