#include "Weft/Core/NamedObject.h"

namespace Weft {
namespace Core {

// Defined out of line so the vtable and type information live in WeftCore only.
NamedObject::~NamedObject() = default;

} // namespace Core
} // namespace Weft
