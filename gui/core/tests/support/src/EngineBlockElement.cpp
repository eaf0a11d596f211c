/*
 * Ties a tree element to an engine filter: enable() creates the filter in the flow and then
 * handles its properties and pins, and disable() undoes this and destroys the filter. _internal
 * tells the two states apart, so a second call of either method does nothing, and getInternal()
 * and getPropertyBag() give null while disabled. PinTestEngine provides the surroundings: an
 * engine with two flows and a project element under which block() places its elements.
 */
#include "Bench/Testing/EngineBlockElement.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/PinManagerEvents.h"
#include "Bench/ScopedErrorThrower.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"

namespace Bench
{
namespace Testing
{

EngineBlockElement::EngineBlockElement(const QString& name, TestElement* parent,
                                       Weft::Core::FilterManager& flow, const std::string& type,
                                       const std::string& plugin, const std::string& version)
    : PinManagerElement(nullptr), _name(name), _flow(flow), _type(type), _plugin(plugin),
      _version(version)
{
    parent->notifyChildAdded(this);
}

EngineBlockElement::~EngineBlockElement()
{
    // Within a destructor this runs the class's own disable(), while the members it needs still
    // exist.
    disable();
}

Weft::Core::PinManager* EngineBlockElement::getInternal() const
{
    return _internal;
}

void EngineBlockElement::enable()
{
    if (_internal)
        return;
    sendEvent(EnablingElementEvent(this));
    _internal = &_flow.createFilter(_name.toStdString(), _type, _plugin, _version,
                                    Weft::Core::FactoryResolver::Exact);
    {
        // The three steps below each have their own try block, so one that fails does not stop the
        // next: after an exception in synchronizeProperties() the pins are still synchronised and
        // the enabled event is still sent.
        ScopedErrorThrower errors("Unable to restore correctly the state of " + std::string() +
                                  this);
        try
        {
            synchronizeProperties();
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
        try
        {
            restoreProperties();
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
        // Registered after restoreProperties(), so this element does not yet observe the
        // properties while they are being restored.
        _internal->properties().registerObserver(this);
        try
        {
            synchronizePins();
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
        sendEvent(EnabledElementEvent(this));
    }
}

void EngineBlockElement::disable()
{
    if (!_internal)
        return;
    // Observing ends first, and properties and pins are dealt with while the filter still exists;
    // after destroyFilter() the pointer in _internal must not be used.
    _internal->properties().unregisterObserver(this);
    sendEvent(DisablingElementEvent(this));
    storeProperties();
    disablePins();
    _flow.destroyFilter(_name.toStdString());
    _internal = nullptr;
}

void EngineBlockElement::destroy()
{
    removePins();
}

const Weft::Core::PropertyBag* EngineBlockElement::getPropertyBag() const
{
    return _internal ? &_internal->properties() : nullptr;
}

PinTestEngine::PinTestEngine()
    : main(engine.createFilterManager("Main")), other(engine.createFilterManager("Other")),
      flow(project.addChild("Main", ElementType::FilterManager))
{
    plugin.start();
}

PinTestEngine::~PinTestEngine()
{
    // Both flows stop before the element tree and the plug-in are taken down.
    main.stop();
    other.stop();
    project.destroyChild(flow);
    plugin.stop();
}

std::unique_ptr<EngineBlockElement> PinTestEngine::block(const QString& name,
                                                         const std::string& type)
{
    // The block comes back without an engine filter until the caller enables it. It refers to
    // main, so it must be destroyed before this object.
    return std::make_unique<EngineBlockElement>(name, flow, main, type, "PinTest", "1.0.0");
}

void PinTestEngine::startFlows()
{
    main.setMinPeriod(0);
    other.setMinPeriod(0);
    main.start();
    other.start();
}

} // namespace Testing
} // namespace Bench
