// Told by a PropertyBag when a property's value or a shown attribute changed.
// Runs on the thread that made the change, inside the property's lock.
#pragma once

#include "Weft/Core/Export.h"

namespace Weft
{
namespace Core
{

class AbstractProperty;

class WEFT_CORE_API PropertyObserver
{
public:
    PropertyObserver() = default;
    PropertyObserver(const PropertyObserver&) = default;
    PropertyObserver& operator=(const PropertyObserver&) = default;
    virtual ~PropertyObserver();

    virtual void onPropertyChanged(const AbstractProperty& property) = 0;
};

} // namespace Core
} // namespace Weft
