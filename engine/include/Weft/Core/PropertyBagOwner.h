// Base of engine objects that publish settings: holds their property bag.
// Derived owners construct their properties with &properties() and destroy
// them before this base, so the bag never lists a destroyed property.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/PropertyBag.h"

#include <string>

namespace Weft
{
namespace Core
{

class AbstractProperty;

class WEFT_CORE_API PropertyBagOwner
{
public:
    PropertyBagOwner() = default;
    PropertyBagOwner(const PropertyBagOwner&) = default;
    PropertyBagOwner& operator=(const PropertyBagOwner&) = default;
    virtual ~PropertyBagOwner();

    const PropertyBag& properties() const { return _properties; }
    PropertyBag& properties() { return _properties; }
    // The bag's get: Poco::PropertyNotSupportedException for an unknown name.
    const AbstractProperty& properties(const std::string& name) const;
    const AbstractProperty& getProperty(const std::string& name) const;

private:
    PropertyBag _properties;
};

} // namespace Core
} // namespace Weft
