// The "FlowInternal" plug-in: merging, pass-through and debugging, holding,
// delaying and time-stamp blocks, recording, triggers, synchronisation,
// wall-clock timing and pacing.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/Flow/FilterAny.h"
#include "Weft/Blocks/Flow/FilterAutoStop.h"
#include "Weft/Blocks/Flow/FilterBypass.h"
#include "Weft/Blocks/Flow/FilterComposite.h"
#include "Weft/Blocks/Flow/FilterCursorAccumulator.h"
#include "Weft/Blocks/Flow/FilterDebug.h"
#include "Weft/Blocks/Flow/FilterDelay.h"
#include "Weft/Blocks/Flow/FilterExportPin.h"
#include "Weft/Blocks/Flow/FilterGetWhen.h"
#include "Weft/Blocks/Flow/FilterIdentity.h"
#include "Weft/Blocks/Flow/FilterMatrixStringExportPin.h"
#include "Weft/Blocks/Flow/FilterRecordInMemory.h"
#include "Weft/Blocks/Flow/FilterReemit.h"
#include "Weft/Blocks/Flow/FilterRemember.h"
#include "Weft/Blocks/Flow/FilterSetWhen.h"
#include "Weft/Blocks/Flow/FilterStringAny.h"
#include "Weft/Blocks/Flow/FilterSynchronizer.h"
#include "Weft/Blocks/Flow/FilterTimeSequencer.h"
#include "Weft/Blocks/Flow/FilterTimeShifting.h"
#include "Weft/Blocks/Flow/FilterTimeTrigger.h"
#include "Weft/Blocks/Flow/FilterTimeout.h"
#include "Weft/Blocks/Flow/FilterTimestamp.h"
#include "Weft/Blocks/Flow/FilterTriggeredData.h"
#include "Weft/Blocks/Flow/FilterUserTrigger.h"

namespace Weft
{
namespace Blocks
{

class FlowInternalPlugin : public BlockPlugin
{
public:
    FlowInternalPlugin() : BlockPlugin({"FlowInternal", "1.1.4", "Thu 05/04/2017"})
    {
        // Registration order.
        addBlocks<FilterAny, FilterAutoStop, FilterBypass, FilterComposite, FilterCursorAccumulator,
                  FilterDebug, FilterExportPin, FilterIdentity, FilterMatrixStringExportPin,
                  FilterRecordInMemory, FilterRemember, FilterGetWhen, FilterSetWhen,
                  FilterStringAny, FilterSynchronizer, FilterTimeout, FilterTimeSequencer,
                  FilterTimeShifting, FilterTimestamp, FilterTimeTrigger, FilterTriggeredData,
                  FilterUserTrigger, FilterStringExportPin, FilterDelay, FilterReemit>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::FlowInternalPlugin)
