// The one report of a design whose gain or coefficients are not finite
// (equal band edges, a cut-off of 0 or 1): the block still filters with it,
// so the user learns why the outputs went non-finite.
#pragma once

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/SignalProcessing/IirDesigner.h"

namespace Weft
{
namespace Blocks
{

// Call once after each new design.
inline void reportDegenerateDesign(const Core::Filter& block, const IirDesigner& designer)
{
    if (!designer.isDesignFinite())
        logBlockError(block, "Degenerate filter design: check the cut-off frequencies.");
}

} // namespace Blocks
} // namespace Weft
