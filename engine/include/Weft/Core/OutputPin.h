// The output pin a block writes in processData: it holds the value last
// produced and sends it to every linked input on flush.
//
//   out.data() = result; out.flush(in.getWhen());
#pragma once

#include "Weft/Core/OutputPinBase.h"

#include <Poco/Timestamp.h>

namespace Weft
{
namespace Core
{

namespace Private
{

// The elements of a value that keeps them behind a pointer (data()), else null.
template <class T>
auto storageOf(const T& value, int) -> decltype(static_cast<const void*>(value.data()))
{
    return value.data();
}

template <class T> const void* storageOf(const T&, long)
{
    return nullptr;
}

} // namespace Private

template <class T> class OutputPin : public OutputPinBase<T>
{
public:
    OutputPin(const std::string& name, PinManager* owner)
        : Pin(name, owner), OutputPinBase<T>(name, owner)
    {
        this->_passValue = &_value;
    }

    // Inputs of this flow may point at the value: unlink before it goes.
    ~OutputPin() override { this->detach(); }

    const void* getPassStorage() const override { return Private::storageOf(_value.data, 0); }

    T& data() { return _value.data; }
    const T& data() const { return _value.data; }
    void setData(const T& data) { _value.data = data; }

    // Runs on the producer's thread without a lock: the targets change only
    // while this pin's flow is held by a disabler lock.
    void flush(double time)
    {
        _value.time = time;
        for (AbstractInputPin* target : this->targets())
            static_cast<InputPinBase<T>*>(target)->pushData(_value);
    }

    // Stamps the current UTC time in seconds since 1582-10-15 00:00:00 UTC.
    void flush() { flush(static_cast<double>(Poco::Timestamp().utcTime()) * 1e-7); }

private:
    TimeStampedData<T> _value;
};

} // namespace Core
} // namespace Weft
