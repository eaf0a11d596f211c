// A typed input pin: an input that accepts values of type T. The link logic is
// in AbstractInputPin and AbstractOutputPin; this adds the type and the push.
#pragma once

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/PinType.h"
#include "Weft/Core/TimeStampedData.h"

namespace Weft
{
namespace Core
{

template <class T> class InputPinBase : public AbstractInputPin
{
public:
    InputPinBase(const std::string& name, PinManager* owner)
        : Pin(name, owner), AbstractInputPin(name, owner)
    {
    }

    const std::string& getType() const override { return pinTypeName<T>(); }

    // Called by the source output when it flushes.
    virtual void pushData(const TimeStampedData<T>& value) = 0;
};

} // namespace Core
} // namespace Weft
