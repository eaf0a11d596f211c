// A parameterless callback that a property owns, such as the one an
// enumeration calls when its list of choices changes.
#pragma once

#include "Weft/Core/Export.h"

namespace Weft
{
namespace Core
{

class WEFT_CORE_API AbstractCallback
{
public:
    AbstractCallback() = default;
    AbstractCallback(const AbstractCallback&) = default;
    AbstractCallback& operator=(const AbstractCallback&) = default;
    virtual ~AbstractCallback();

    virtual void operator()() = 0;
};

// Calls a member function of an owner that outlives the callback. N only
// tells apart callback types of one owner.
template <class Owner, int N = 0> class Callback : public AbstractCallback
{
public:
    typedef void (Owner::*Function)();

    Callback(Owner* owner, Function function) : _owner(owner), _function(function) {}

    void operator()() override { (_owner->*_function)(); }

private:
    Owner* _owner;
    Function _function;
};

} // namespace Core
} // namespace Weft
