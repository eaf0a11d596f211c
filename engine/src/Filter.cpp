#include "Weft/Core/Filter.h"

#include "Weft/Core/AbstractProperty.h" // the bag's registry is built here
#include "Weft/Core/LayoutManager.h"

namespace Weft
{
namespace Core
{

Filter::Filter(const std::string& name, bool detachable) : PinManager(name, detachable) {}

Filter::~Filter() = default;

void Filter::setManager(LayoutManager* manager)
{
    PinManager::setManager(manager);
    properties().setSynchronizer(manager ? manager->getSynchronizer() : nullptr);
}

void Filter::setName(const std::string& name)
{
    NamedObject::setName(name);
}

} // namespace Core
} // namespace Weft
