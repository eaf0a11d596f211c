#include "Weft/Core/NamedObject.h"

#include "Weft/Core/ObjectLiveness.h"

namespace Weft
{
namespace Core
{

// Defined out of line so the vtable and type information live in WeftCore only.
// Handles that scripts hold to this object go stale here.
NamedObject::~NamedObject()
{
    ObjectLiveness::leave(this);
}

} // namespace Core
} // namespace Weft
