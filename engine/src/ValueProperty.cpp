#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Core
{

// The text instance lives here; every other value type is instantiated by its user.
template class ValueProperty<std::string>;

} // namespace Core
} // namespace Weft
