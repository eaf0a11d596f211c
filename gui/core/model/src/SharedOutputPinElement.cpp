#include "Bench/SharedOutputPinElement.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/PinManager.h"
#include "Bench/ScopedRename.h"

#include <Poco/Exception.h>

namespace Bench
{

SharedOutputPinElement::SharedOutputPinElement(const QString& name, OutputPinElement* source,
                                               PinManager* container)
    : OutputPinElement(container), _name(name), _source(source)
{
}

void SharedOutputPinElement::setElementName(const QString& name)
{
    ElementHelpers::ScopedRename rename(this);
    if (name == _name)
        return;
    ElementHelpers::throwIfWrong(Type, name);
    PinManager* container = getContainer();
    if (container && container->hasOutputPin(name))
        throw Poco::ExistsException(ElementHelpers::existExceptionText(Type, name, nullptr));
    rename.setPreviousName(_name);
    _name = name;
}

} // namespace Bench
