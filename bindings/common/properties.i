// Typed access to an engine property's value for the modules' getters and
// setters (getInt, setDouble, ...): PropertyAccess::get copies the value out
// under the flow's DisablerLocker, so the flow's worker is paused meanwhile;
// PropertyAccess::set hands a pointer to the value to the property, which
// takes the lock, validates, stores and notifies. A property of another type
// raises Poco::BadCastException "RefAnyCast: Failed to convert between const
// Any types" either way.
%{
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Any.h>
#include <Poco/Exception.h>

namespace Bindings
{

// Derived only to reach the engine's protected getAny and setAny; never made.
class PropertyAccess : public Weft::Core::AbstractProperty
{
public:
    PropertyAccess() = delete;

    template <typename T> static T get(const Weft::Core::AbstractProperty& property)
    {
        Weft::Core::Synchronizer::DisablerLocker lock(property.getSynchronizer(), nullptr);
        return *held<T>(property);
    }

    template <typename T> static void set(const Weft::Core::AbstractProperty& property, const T& value)
    {
        held<T>(property);
        (property.*(&PropertyAccess::setAny))(Poco::Any(static_cast<const T*>(&value)));
    }

private:
    // The property's own value pointer; reading through it needs the lock.
    template <typename T> static const T* held(const Weft::Core::AbstractProperty& property)
    {
        const Poco::Any any = (property.*(&PropertyAccess::getAny))();
        const T* const* pointer = Poco::AnyCast<const T*>(&any);
        if (!pointer || !*pointer)
            throw Poco::BadCastException("RefAnyCast: Failed to convert between const Any types");
        return *pointer;
    }
};

} // namespace Bindings
%}
