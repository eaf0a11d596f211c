#include "Weft/Core/AbstractCallback.h"

namespace Weft
{
namespace Core
{

// Out of line so that the vtable and type information live in WeftCore only.
AbstractCallback::~AbstractCallback() = default;

} // namespace Core
} // namespace Weft
