// A choice bound to an enumeration E of its owner, whose values are the choice
// indices. setIndex hands a validated index, as E, to the owner's callback.
#pragma once

#include "Util/System/Functor.h"
#include "Weft/Core/EnumProperty.h"

#include <memory>
#include <string>

namespace Weft
{
namespace Core
{

template <typename E, typename T> class WEFT_CORE_API EnumEnumProperty : public EnumProperty<T>
{
public:
    typedef Util::System::Functor<void, Util::System::Seq<const E&>> EnumCallback;

    explicit EnumEnumProperty(const std::string& name, PropertyBag* bag = nullptr)
        : EnumProperty<T>(name, bag)
    {
    }

    // Validates the index like a set and passes it to the enum callback; the
    // stored index is left to that callback's owner.
    virtual void setIndex(unsigned int index) const
    {
        Synchronizer::DisablerLocker lock(this->getSynchronizer(), nullptr);
        EnumProperty<T>::validate(index);
        if (_enumCallback)
            (*_enumCallback)(static_cast<E>(index));
    }

    void setEnumCallback(EnumCallback callback) const
    {
        Synchronizer::DisablerLocker lock(this->getSynchronizer(), nullptr);
        _enumCallback = callback.cloneImpl();
    }

private:
    mutable std::unique_ptr<typename EnumCallback::Impl> _enumCallback;
};

} // namespace Core
} // namespace Weft
