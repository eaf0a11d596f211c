/*
 * Represents one link between an output and an input pin and mirrors it in the engine. The
 * constructor only records the two ends; updateAttach() makes or breaks the engine connection, and
 * the destructor breaks it if it still stands. EnginePins fetches the engine pins for these steps
 * and decides whether they are connected. The link is constructed without a parent, so scopeOf()
 * works out its scope from the grandparents of its pins.
 */
#include "Bench/LinkElement.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/PinElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

namespace Bench
{

namespace
{

// The engine pins of both ends, or nulls unless both ends are valid.
struct EnginePins
{
    Weft::Core::AbstractOutputPin* out = nullptr;
    Weft::Core::AbstractInputPin* in = nullptr;

    EnginePins(const OutputPinElement* output, const InputPinElement* input)
    {
        // Checked before getRealPin() is dereferenced; with one end invalid both pointers stay
        // null and linked() is false.
        if (!output->isValid() || !input->isValid())
            return;
        out = output->getRealPin()->getInternalPin();
        in = input->getRealPin()->getInternalPin();
    }
    bool linked() const { return out && in && in->getSource() == out; }
};

ElementBase* grandparent(const PinElement* pin)
{
    ElementBase* parent = pin->tryGetParent();
    return parent ? parent->tryGetParent() : nullptr;
}

// Compares getType() itself instead of asking is(), so only that very type counts.
bool isExactly(const ElementBase* element, unsigned type)
{
    return element && element->getType() == type;
}

} // namespace

bool LinkElement::PinPredicate::operator()(const LinkElement* link) const
{
    return link->getOutputPin() == output && link->getInputPin() == input;
}

bool LinkElement::AnyPinPredicate::operator()(const LinkElement* link) const
{
    return link->isAttachedTo(pin);
}

LinkElement::LinkElement(OutputPinElement* output, InputPinElement* input, bool asynchronous)
    : ElementBase(nullptr), _output(output), _input(input), _asynchronous(asynchronous)
{
}

LinkElement::~LinkElement()
{
    try
    {
        const EnginePins pins(_output, _input);
        // If the input has since been attached to another output, that connection is left alone.
        if (pins.linked())
        {
            pins.out->removeTarget(*pins.in, false);
            _output->notifyLinkStateChanged();
            _input->notifyLinkStateChanged();
        }
    }
    catch (...)
    {
        // The pins go their own way.
    }
}

QString LinkElement::getElementName() const
{
    return _output->getElementName() + " -> " + _input->getElementName();
}

QString LinkElement::getHelpContent(const QString&) const
{
    return QString();
}

bool LinkElement::isAttachedTo(const PinElement* pin) const
{
    return static_cast<const PinElement*>(_input) == pin ||
           static_cast<const PinElement*>(_output) == pin;
}

// Throws if the property's text is not an integer.
int LinkElement::getLinkPropertyValue(const ElementBase* block, const QString& name)
{
    const PropertyElement& property = block->getProperty(name);
    return Poco::NumberParser::parse(property.getEnabledInternal("get").serialize());
}

bool LinkElement::isComplete() const
{
    return _output->getRealPin() && _input->getRealPin();
}

bool LinkElement::isActive() const
{
    return EnginePins(_output, _input).linked();
}

ElementBase* LinkElement::getScope() const
{
    return scopeOf(_output, _input);
}

// Finds the element that holds both ends, or null if they may not be paired. A shared output
// counts as being wherever the input is. Equal grandparents are the scope themselves; two
// different filter managers give the parent of the output's one; a filter manager and a project
// give the project.
ElementBase* LinkElement::scopeOf(const OutputPinElement* output, const InputPinElement* input)
{
    if (output->is(ElementType::SharedOutputPin))
        return grandparent(input);
    ElementBase* a = grandparent(output);
    ElementBase* b = grandparent(input);
    if (!a || !b)
        return nullptr;
    if (a == b)
        return a;
    const bool aFlow = isExactly(a, ElementType::FilterManager);
    const bool bFlow = isExactly(b, ElementType::FilterManager);
    const bool aProject = isExactly(a, ElementType::Project);
    const bool bProject = isExactly(b, ElementType::Project);
    if ((aFlow && (bFlow || bProject)) || (bFlow && aProject))
        return aProject ? a : bProject ? b : a->tryGetParent();
    return nullptr;
}

// If either end is invalid the engine is left alone and only the notifications are sent.
void LinkElement::updateAttach(bool detach)
{
    const EnginePins pins(_output, _input);
    if (pins.out && pins.in)
    {
        if (detach)
            pins.in->detach();
        else
        {
            // Already connected as wanted: return without notifying anyone.
            if (pins.linked())
                return;
            // The input's present source is dropped first, making way for the new one.
            if (pins.in->getSource())
                pins.in->detach();
            try
            {
                pins.out->addTarget(*pins.in, _asynchronous);
            }
            catch (const Poco::Exception& e)
            {
                throw Poco::RuntimeException(std::string("Cannot attach ") + _output + " to " +
                                             _input + ": " + e.displayText());
            }
            // Read back from the engine, so the flag shows the mode in effect, which may differ
            // from the one asked for.
            _asynchronous = !pins.in->getIsSynchronous();
        }
    }
    notifyContentChanged();
    _output->notifyLinkStateChanged();
    _input->notifyLinkStateChanged();
}

} // namespace Bench
