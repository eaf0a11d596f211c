#include "Bench/PinManagerEvents.h"

namespace Bench
{

unsigned DisablingElementEvent::type() const
{
    return DisablingEventType;
}

unsigned EnablingElementEvent::type() const
{
    return EnablingEventType;
}

unsigned EnabledElementEvent::type() const
{
    return EnabledEventType;
}

unsigned ChangeFactoryElementEvent::type() const
{
    return ChangeFactoryEventType;
}

} // namespace Bench
