#include "Bench/PinManagerElement.h"

#include "Bench/FactoryElement.h"

#include <Poco/Bugcheck.h>

namespace Bench
{

PinManagerElement::PinManagerElement(FactoryElement* factory)
    : ElementBase(nullptr), _factory(factory)
{
    poco_check_ptr(factory);
}

PinManagerElement::~PinManagerElement() = default;

void PinManagerElement::setEnabled(bool on)
{
    if (on == isEnabled())
        return;
    if (on)
        enable();
    else
        disable();
}

void PinManagerElement::attachFactory()
{
    _factory->addInstance(this);
}

void PinManagerElement::detachFactory()
{
    _factory->removeInstance(this);
}

} // namespace Bench
