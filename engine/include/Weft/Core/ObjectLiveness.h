// The engine objects that scripts hold borrowed handles to. A binding module
// enters an object when it hands it to a script and keeps the serial it got;
// the object leaves in its destructor. A handle is good while its object is
// in and still has that serial, so a handle to a deleted object is refused
// even after a new object took over its address.
#pragma once

#include "Weft/Core/Export.h"

#include <cstdint>

namespace Weft
{
namespace Core
{

class WEFT_CORE_API ObjectLiveness
{
public:
    ObjectLiveness() = delete;

    // The object's serial; entering an object that is in keeps its serial.
    static std::uint64_t enter(const void* object);
    static bool isAlive(const void* object, std::uint64_t serial);
    // Nothing for an object that is not in; cheap while no object is.
    static void leave(const void* object) noexcept;
};

} // namespace Core
} // namespace Weft
