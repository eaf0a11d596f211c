#include "Weft/Core/PinManagerFinder.h"

namespace Weft
{
namespace Core
{

PinManagerFinder::~PinManagerFinder() = default;

} // namespace Core
} // namespace Weft
