// The flow (layout manager) a pin's owner is laid out in, or null when the pin
// has no owner or its owner is in no flow.
#pragma once

#include "Weft/Core/Pin.h"
#include "Weft/Core/PinManager.h"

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

} // namespace Private
} // namespace Core
} // namespace Weft
