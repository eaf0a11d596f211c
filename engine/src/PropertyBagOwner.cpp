#include "Weft/Core/PropertyBagOwner.h"

namespace Weft
{
namespace Core
{

PropertyBagOwner::~PropertyBagOwner() = default;

const AbstractProperty& PropertyBagOwner::properties(const std::string& name) const
{
    return _properties.get(name);
}

const AbstractProperty& PropertyBagOwner::getProperty(const std::string& name) const
{
    return _properties.get(name);
}

} // namespace Core
} // namespace Weft
