#include "Bench/PinManagerElement.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/FactoryElement.h"
#include "Bench/PinManagerEvents.h"
#include "Bench/PluginElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/ScopedErrorThrower.h"

#include "Util/System/ExceptionText.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>
#include <QtDebug>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Bench
{

namespace
{

// Brings the pin elements of one direction in line with the engine pins:
// by name when at least one name matches, else by position.
template <class Element, class MixinPin, class Registry>
void synchronizeSide(PinManagerElement* owner, const Registry& registry, QList<Element*>& pins,
                     QList<MixinPin*>& mixinPins, const std::function<void(Element*)>& announce)
{
    using EnginePin = typename std::remove_pointer<typename Registry::Entry::second_type>::type;
    std::vector<std::pair<std::string, EnginePin*>> engine;
    {
        // A block may change its pins from its flow's worker.
        Weft::Core::Synchronizer::DisablerLocker lock(owner->getInternal()->getSynchronizer(),
                                                      nullptr);
        engine.assign(registry.begin(), registry.end());
    }

    ScopedErrorThrower errors{std::string()};
    auto bind = [&errors](Element* pin, EnginePin* enginePin)
    {
        try
        {
            pin->updateInternalPin(enginePin);
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
    };
    auto destroy = [&pins, &mixinPins](Element* pin)
    {
        ElementBase::ScopedDestroyChild destroying(pin);
        pins.removeOne(pin);
        mixinPins.removeOne(pin);
    };
    auto create = [&](const std::string& name, EnginePin* enginePin)
    {
        auto* pin = new Element(QString::fromStdString(name), owner);
        bind(pin, enginePin);
        pins.append(pin);
        mixinPins.append(pin);
        announce(pin);
        return pin;
    };

    QList<Element*> matched;
    std::vector<int> missing;
    for (int k = 0; k < static_cast<int>(engine.size()); ++k)
    {
        const QByteArray name = QByteArray::fromStdString(engine[k].first);
        Element* found = nullptr;
        for (Element* pin : pins)
        {
            if (pin->getElementName().toUtf8() == name)
            {
                found = pin;
                break;
            }
        }
        if (found && !matched.contains(found))
        {
            bind(found, engine[k].second);
            matched.append(found);
        }
        else
        {
            missing.push_back(k);
        }
    }

    if (!matched.isEmpty())
    {
        const QList<Element*> before = pins;
        for (Element* pin : before)
        {
            if (!matched.contains(pin))
                destroy(pin);
        }
        for (int k : missing)
        {
            Element* pin = create(engine[k].first, engine[k].second);
            const int last = pins.size() - 1;
            if (last != k)
            {
                pins.move(last, k);
                pin->sendEvent(ChangeIndexElementEvent(pin, last));
            }
        }
        return;
    }

    // Nothing matched: every pin was renamed, or there were none.
    const int kept = std::min<int>(pins.size(), static_cast<int>(engine.size()));
    for (int i = 0; i < kept; ++i)
        bind(pins[i], engine[i].second);
    const QList<Element*> surplus = pins.mid(kept);
    for (Element* pin : surplus)
        destroy(pin);
    for (int j = kept; j < static_cast<int>(engine.size()); ++j)
        create(engine[j].first, engine[j].second);
}

// Called where a failure must not stop what goes on (disabling).
template <class Pin, class EnginePin> void releasePin(Pin* pin)
{
    try
    {
        pin->updateInternalPin(static_cast<EnginePin*>(nullptr));
    }
    catch (...)
    {
        qWarning().noquote() << QString::fromStdString(
            "Cannot detach the links of " + std::string() + pin + ": " +
            Util::System::describeException(std::current_exception()));
    }
}

} // namespace

PinManagerElement::PinManagerElement(FactoryElement* factory)
    : ElementBase(nullptr), _factory(factory)
{
    poco_check_ptr(factory);
}

PinManagerElement::~PinManagerElement()
{
    // Normally gone through removePins(); a pin left is still freed, without events.
    qDeleteAll(_realInputPins);
    qDeleteAll(_realOutputPins);
    qDeleteAll(_storedProperties);
}

void PinManagerElement::setEnabled(bool on)
{
    if (on == isEnabled())
        return;
    if (on)
        enable();
    else
        disable();
}

void PinManagerElement::setFactory(FactoryElement* factory)
{
    if (!factory)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(ElementType::Factory));
    if (factory == _factory)
        return;
    const bool wasEnabled = isEnabled();
    FactoryElement* previous = _factory;
    disable();
    previous->removeInstance(this);
    _factory = factory;
    _factory->addInstance(this);
    sendEvent(ChangeFactoryElementEvent(this, previous));
    if (wasEnabled && _factory->getPlugin()->isLoaded())
        enable();
}

void PinManagerElement::setFactoryOfKind(FactoryElement* factory, unsigned kind,
                                         const char* kindName)
{
    if (!factory)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(ElementType::Factory));
    if (!factory->is(kind))
        throw Poco::IllegalStateException("The " + std::string() + factory + " should be a " +
                                          kindName);
    PinManagerElement::setFactory(factory);
}

QString PinManagerElement::getHelpContent(const QString& key) const
{
    return _factory->getHelpContent(key);
}

QStringList PinManagerElement::getHelpKeys(const QString& key) const
{
    return _factory->getHelpKeys(key);
}

void PinManagerElement::attachFactory()
{
    _factory->addInstance(this);
}

void PinManagerElement::detachFactory()
{
    _factory->removeInstance(this);
}

RealInputPinElement* PinManagerElement::getInputPin(const QString& name) const
{
    return static_cast<RealInputPinElement*>(PinManager::getInputPin(name));
}

RealOutputPinElement* PinManagerElement::getOutputPin(const QString& name) const
{
    return static_cast<RealOutputPinElement*>(PinManager::getOutputPin(name));
}

void PinManagerElement::prepareEmptyInputPin(const QString& name)
{
    if (isEnabled() || hasInputPin(name))
        return;
    addInputPin(new RealInputPinElement(name, this));
}

void PinManagerElement::prepareEmptyOutputPin(const QString& name)
{
    if (isEnabled() || hasOutputPin(name))
        return;
    addOutputPin(new RealOutputPinElement(name, this));
}

void PinManagerElement::synchronizePins()
{
    if (!isEnabled())
        return;
    ScopedErrorThrower errors{std::string()};
    try
    {
        synchronizeInputPins();
    }
    catch (...)
    {
        errors.pushCurrentException();
    }
    try
    {
        synchronizeOutputPins();
    }
    catch (...)
    {
        errors.pushCurrentException();
    }
}

void PinManagerElement::synchronizeInputPins()
{
    synchronizeSide<RealInputPinElement>(
        this, getInternal()->getInputPins(), _realInputPins, _inputPins,
        [this](RealInputPinElement* pin) { notifyChildAdded(pin); });
}

void PinManagerElement::synchronizeOutputPins()
{
    synchronizeSide<RealOutputPinElement>(
        this, getInternal()->getOutputPins(), _realOutputPins, _outputPins,
        [this](RealOutputPinElement* pin) { notifyChildAdded(pin); });
}

PropertyElement* PinManagerElement::tryGetProperty(const QString& name) const
{
    return isEnabled() ? ElementBase::tryGetProperty(name) : findStoredProperty(name);
}

void PinManagerElement::setProperty(const QString& name, const std::string& value)
{
    if (PropertyElement* property = tryGetProperty(name))
        property->set(value);
    else
        _storedProperties.append(new PropertyElement(this, name, value));
}

QList<QPair<QString, std::string>> PinManagerElement::getPropertyValues() const
{
    if (isEnabled())
        return ElementBase::getPropertyValues();
    QList<QPair<QString, std::string>> values;
    for (PropertyElement* stored : _storedProperties)
        values.append(qMakePair(stored->getElementName(), stored->get()));
    return values;
}

void PinManagerElement::childEvent(const ElementEvent& event)
{
    if (event.type() != ChangeEventType ||
        static_cast<const ChangeElementEvent&>(event).hint() != PropertyChangeHint)
        return;
    ElementBase* element = event.getElement();
    if (element->tryGetParent() != this || !element->is(PropertyRole) || !isEnabled())
        return;
    // The property event goes on to the observers; what could not follow is logged.
    auto attempt = [this](const char* what, const std::function<void()>& synchronize)
    {
        try
        {
            synchronize();
        }
        catch (...)
        {
            qWarning().noquote() << QString::fromStdString(
                "Cannot synchronize the " + std::string(what) + " of " + std::string() + this +
                ": " + Util::System::describeException(std::current_exception()));
        }
    };
    // Inside another change the engine object may be half way through
    // reshaping its bag; that change's own event brings the properties in line.
    if (!PropertyElement::isApplyingAny())
        attempt("properties", [this] { synchronizeProperties(); });
    attempt("pins", [this] { synchronizePins(); });
}

void PinManagerElement::addInputPin(RealInputPinElement* pin)
{
    _inputPins.append(pin);
    _realInputPins.append(pin);
    notifyChildAdded(pin);
}

void PinManagerElement::addOutputPin(RealOutputPinElement* pin)
{
    _outputPins.append(pin);
    _realOutputPins.append(pin);
    notifyChildAdded(pin);
}

void PinManagerElement::removeInputPin(RealInputPinElement* pin)
{
    ScopedDestroyChild destroying(pin);
    _inputPins.removeOne(pin);
    _realInputPins.removeOne(pin);
}

void PinManagerElement::removeOutputPin(RealOutputPinElement* pin)
{
    ScopedDestroyChild destroying(pin);
    _outputPins.removeOne(pin);
    _realOutputPins.removeOne(pin);
}

void PinManagerElement::removePins()
{
    while (!_realInputPins.isEmpty())
        removeInputPin(_realInputPins.last());
    while (!_realOutputPins.isEmpty())
        removeOutputPin(_realOutputPins.last());
}

void PinManagerElement::disablePins()
{
    for (RealInputPinElement* pin : _realInputPins)
        releasePin<RealInputPinElement, Weft::Core::AbstractInputPin>(pin);
    for (RealOutputPinElement* pin : _realOutputPins)
        releasePin<RealOutputPinElement, Weft::Core::AbstractOutputPin>(pin);
}

void PinManagerElement::storeProperties()
{
    // The values an enabled element lists: neither a command nor a property
    // without a text now (a choice list still empty) has one to keep, and
    // reading either throws, which would leave the element half disabled.
    for (const auto& value : ElementBase::getPropertyValues())
        storeProperty(value.first, value.second);
    for (PropertyElement* property : getProperties())
        property->updateInternal(nullptr);
}

void PinManagerElement::storeProperty(const QString& name, const std::string& text)
{
    if (PropertyElement* stored = findStoredProperty(name))
        stored->set(text);
    else
        _storedProperties.append(new PropertyElement(this, name, text));
}

void PinManagerElement::restoreProperties()
{
    const bool knownOnly = std::exchange(_knownPropertiesOnly, false);
    ScopedErrorThrower errors{std::string()};
    while (!_storedProperties.isEmpty())
    {
        std::unique_ptr<PropertyElement> stored(_storedProperties.takeFirst());
        const QString name = stored->getElementName();
        if (knownOnly && !ElementBase::tryGetProperty(name))
            continue;
        try
        {
            restoreProperty(name, stored->get());
        }
        catch (...)
        {
            errors.pushCurrentException("Cannot restore the value of property '" +
                                        name.toStdString() + "'");
        }
        // A count makes the properties of what it counts, whose values follow.
        try
        {
            synchronizeProperties();
        }
        catch (...)
        {
            errors.pushCurrentException("Cannot synchronize the properties after '" +
                                        name.toStdString() + "'");
        }
    }
}

void PinManagerElement::restoreProperty(const QString& name, const std::string& text)
{
    PropertyElement& property = getProperty(name);
    if (property.isSerializable())
        property.restore(text);
}

PropertyElement* PinManagerElement::findStoredProperty(const QString& name) const
{
    for (PropertyElement* stored : _storedProperties)
    {
        if (stored->getElementName() == name)
            return stored;
    }
    return nullptr;
}

} // namespace Bench
