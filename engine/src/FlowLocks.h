// Disabler locks on the flows a link joins, taken for the flows the pins are
// in once the locks are held: while a thread waits for the locks, a block may
// move to another flow and an input may get another source.
#pragma once

#include "Weft/Core/Synchronizer.h"

#include <optional>
#include <utility>

namespace Weft
{
namespace Core
{
namespace Private
{

using FlowPair = std::pair<Synchronizer*, Synchronizer*>;
using OptionalLocker = std::optional<Synchronizer::DisablerLocker>;

// Locks guess, then asks flows(held) again under those locks until both
// agree. flows may look at what the first flow of held guards only when it
// is still the first flow it would name.
template <class Flows> void lockFlows(OptionalLocker& lock, FlowPair guess, Flows flows)
{
    for (;;)
    {
        lock.emplace(guess.first, guess.second);
        const FlowPair wanted = flows(static_cast<const FlowPair&>(guess));
        if (wanted == guess)
            return;
        lock.reset();
        guess = wanted;
    }
}

} // namespace Private
} // namespace Core
} // namespace Weft
