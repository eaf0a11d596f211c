// The handlers of pin elements: old pin names, placeholder pins for elements
// without an engine object, and the buffer settings of inputs.
#include "Bench/ElementNames.h"
#include "Bench/FactoryElement.h"
#include "Bench/PinElement.h"
#include "Bench/PinManager.h"
#include "Bench/PinManagerElement.h"
#include "Bench/ProjectReader.h"
#include "Bench/PropertyElement.h"
#include "Bench/ReaderCompatibilityTables.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/SetPropertyIfChanged.h"

#include <Poco/Exception.h>

namespace Bench
{
namespace
{

// A block or a panel; null for groups and the rest.
PinManagerElement* pinOwnerOf(ElementBase* element)
{
    if (!element->is(ElementType::Filter) && !element->is(ElementType::Panel))
        return nullptr;
    return dynamic_cast<PinManagerElement*>(element);
}

QString keyOf(const ElementBase* element)
{
    return (element->is(ElementType::Panel) ? "panel:" : "filter:") + element->getElementName();
}

const Weft::Core::AbstractProperty& engineProperty(const ElementBase& element, const char* name)
{
    const Weft::Core::AbstractProperty* property = element.getProperty(name).getInternal();
    if (!property)
        throw Poco::NullPointerException(std::string("The pin property '") + name +
                                         "' has no value");
    return *property;
}

} // namespace

const EnumBinding<std::string>& ProjectReader::bufferTypes()
{
    static const EnumBinding<std::string> types{{"fifo", RealInputPinElement::Fifo},
                                                {"lifo", RealInputPinElement::Lifo}};
    return types;
}

void ProjectReader::startInputPin()
{
    ElementBase* element = currentElement();
    auto* manager = dynamic_cast<PinManager*>(element);
    if (!manager || !element->is(PinContainerRole))
    {
        pushError(Error,
                  "Cannot manage 'InputPin' node outside of 'Filter', 'Panel' or 'Group' nodes",
                  "");
        throw ParsingErrorException();
    }
    QString name;
    bool blocking = false;
    int type = 0;
    int size = 0;
    fromAttr("name", name, Required);
    fromAttr("blocking", blocking, Required);
    fromAttr("bufferType", type, bufferTypes(), Required);
    fromAttr("bufferSize", size, Required);

    PinManagerElement* owner = pinOwnerOf(element);
    if (owner)
    {
        const ReaderCompatibilityTables& tables = ReaderCompatibilityTables::instance();
        const QString factory = owner->getFactory()->getElementName();
        const QString given = element->is(ElementType::Panel)
                                  ? tables.panelInputPin(factory, name)
                                  : tables.filterInputPin(factory, name);
        if (given != name)
        {
            _inputPinRenames[slideContextOf(element)][keyOf(element)][name] = given;
            name = given;
        }
        owner->prepareEmptyInputPin(name);
    }

    RealInputPinElement* real = nullptr;
    try
    {
        InputPinElement* pin = manager->getInputPin(name);
        real = pin->getRealPin();
        if (!real)
        {
            pushError(Error,
                      "Cannot change property of exported pin '" +
                          ElementHelpers::fullNameOf(pin, 1, ".") + "' because it's not attached",
                      "");
            throw ParsingErrorException();
        }
    }
    catch (const Poco::NotFoundException& e)
    {
        pushError(Error,
                  QString("cannot configure input pin '%1' of '%2' (%3)")
                      .arg(name, ElementHelpers::fullNameOf(element, 1, "."),
                           QString::fromStdString(e.message())),
                  "");
        throw ParsingErrorException();
    }
    setPropertyIfChanged<bool>(engineProperty(*real, "Blocking"), blocking);
    setPropertyIfChanged<int>(engineProperty(*real, "BufferSize"), size);
    setPropertyIfChanged<unsigned>(engineProperty(*real, "BufferType"),
                                   static_cast<unsigned>(type));
}

void ProjectReader::startOutputPin()
{
    ElementBase* element = currentElement();
    if (!dynamic_cast<PinManager*>(element) || !element->is(PinContainerRole))
    {
        pushError(Error,
                  "Cannot manage 'OutputPin' node outside of 'Filter', 'Panel' or 'Group' nodes",
                  "");
        throw ParsingErrorException();
    }
    QString name;
    fromAttr("name", name, Required);
    PinManagerElement* owner = pinOwnerOf(element);
    if (!owner)
        return;
    if (element->is(ElementType::Filter))
    {
        const QString given = ReaderCompatibilityTables::instance().filterOutputPin(
            owner->getFactory()->getElementName(), name);
        if (given != name)
        {
            _outputPinRenames[slideContextOf(element)][keyOf(element)][name] = given;
            name = given;
        }
    }
    // The pin no longer exists: a placeholder without a name would be saved.
    if (!name.isEmpty())
        owner->prepareEmptyOutputPin(name);
}

} // namespace Bench
