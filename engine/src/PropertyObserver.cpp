#include "Weft/Core/PropertyObserver.h"

namespace Weft
{
namespace Core
{

// Out of line so that the vtable and type information live in WeftCore only.
PropertyObserver::~PropertyObserver() = default;

} // namespace Core
} // namespace Weft
