#include "Weft/Core/Pin.h"

#include "Weft/Core/PinManager.h"

namespace Weft
{
namespace Core
{

Pin::Pin(const std::string& name, PinManager* owner) : NamedObject(name), _owner(owner) {}

Pin::~Pin() = default;

Synchronizer* Pin::getSynchronizer() const
{
    return _owner ? _owner->getSynchronizer() : nullptr;
}

} // namespace Core
} // namespace Weft
