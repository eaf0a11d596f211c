// The flow (layout manager) a pin's owner is laid out in, or null when the pin
// has no owner or its owner is in no flow; and the pin's address by names.
#pragma once

#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/Pin.h"
#include "Weft/Core/PinManager.h"

#include <optional>

namespace Weft
{
namespace Core
{
namespace Private
{

inline LayoutManager* flowOf(const Pin& pin)
{
    PinManager* owner = pin.getManager();
    return owner ? owner->getManager() : nullptr;
}

// Nothing when the pin's owner is in no flow.
inline std::optional<Pin::CompletePinName> completeNameOf(const Pin& pin)
{
    const LayoutManager* flow = flowOf(pin);
    if (!flow)
        return std::nullopt;
    return Pin::CompletePinName{flow->getName(), pin.getManager()->getName(), pin.getName()};
}

} // namespace Private
} // namespace Core
} // namespace Weft
