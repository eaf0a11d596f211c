// A typed output pin: an output that sends values of type T. Its links are
// made and removed by AbstractOutputPin.
#pragma once

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/InputPinBase.h"
#include "Weft/Core/PinType.h"

namespace Weft
{
namespace Core
{

template <class T> class OutputPinBase : public AbstractOutputPin
{
public:
    OutputPinBase(const std::string& name, PinManager* owner)
        : Pin(name, owner), AbstractOutputPin(name, owner)
    {
    }

    const std::string& getType() const override { return pinTypeName<T>(); }

    using AbstractOutputPin::addTarget;
    // The types are known to match: no check.
    void addTarget(InputPinBase<T>& target, bool asynchronous = false)
    {
        this->attachTarget(target, asynchronous);
    }
};

} // namespace Core
} // namespace Weft
