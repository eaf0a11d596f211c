/*
 * Ties a block of the element tree to its counterpart in the engine's filter manager. The element
 * can exist without that counterpart: enable() creates it and restores its state, disable() stores
 * the state and destroys it, and a null _internal means disabled. The engine finds a block by an
 * encoded name built from the names of the groups around it, so each rename or move has to change
 * the engine name and the tree name together.
 */
#include "Bench/FilterElement.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"

#include "Bench/Common.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Helpers.h"
#include "Bench/PinManagerEvents.h"
#include "Bench/ScopedErrorThrower.h"
#include "Bench/ScopedRename.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>
#include <QtDebug>

namespace Bench
{

namespace
{

std::string toEngine(const QString& name)
{
    return name.toUtf8().toStdString();
}

} // namespace

// Stops the manager for the lifetime of this object, but only where isWin7x64() holds and the
// manager is running. _stopped remembers that, so the destructor does not start a manager that was
// idle before.
ConditionalScopedStopper::ConditionalScopedStopper(Weft::Core::FilterManager* manager)
    : _manager(manager)
{
    if (Helpers::isWin7x64() && _manager->isStarted())
    {
        _manager->stop();
        _stopped = true;
    }
}

ConditionalScopedStopper::~ConditionalScopedStopper()
{
    if (_stopped)
        _manager->start();
}

// Construction creates no engine block; that is left to enable(). The manager is kept as a plain
// pointer and is used up to the destructor, so it must outlive the element.
FilterElement::FilterElement(const QString& name, FilterFactoryElement* factory,
                             Weft::Core::FilterManager* manager)
    : PinManagerElement(factory), _name(name), _manager(manager)
{
    attachFactory();
}

// Calls disableImpl() and not disable(), so neither the disabling event nor the storing of
// properties happens during destruction.
FilterElement::~FilterElement()
{
    disableImpl();
    detachFactory();
}

Weft::Core::PinManager* FilterElement::getInternal() const
{
    return _internal;
}

FilterFactoryElement* FilterElement::getFactory() const
{
    return static_cast<FilterFactoryElement*>(PinManagerElement::getFactory());
}

// Null when there is no parent or the parent is not a group container; getFilterManager() passes
// that null on.
FilterGroupElementBase* FilterElement::getGroup() const
{
    return dynamic_cast<FilterGroupElementBase*>(tryGetParent());
}

FilterManagerElement* FilterElement::getFilterManager() const
{
    const FilterGroupElementBase* container = getGroup();
    return container ? container->getFilterManager() : nullptr;
}

QString FilterElement::getFullName() const
{
    return ElementHelpers::fullNameOf(this, 1, ".");
}

FilterMetadata FilterElement::getMetadata() const
{
    return getFactory()->getMetadata();
}

// Spaces around the value are ignored but its case counts: " true " marks a device, "True" does
// not.
bool FilterElement::isDevice() const
{
    return getHelpContent("device").trimmed() == "true";
}

QString FilterElement::encodedNameOf(const FilterElement* block)
{
    return ElementHelpers::fullNameOf(block, 2, Common::FilterNameSeparator);
}

// The separator appears only between two non-empty parts. Writing / for it, "g" and "b" give
// "g/b", an empty prefix gives "b", and an empty name gives "g", which callers use to get the
// prefix of a container.
QString FilterElement::encodedNameOf(const QString& prefix, const QString& name)
{
    if (prefix.isEmpty())
        return name;
    if (name.isEmpty())
        return prefix;
    return prefix + Common::FilterNameSeparator + name;
}

QString FilterElement::encodedNameOf(const ElementBase* container, const QString& name)
{
    return encodedNameOf(ElementHelpers::fullNameOf(container, 2, Common::FilterNameSeparator),
                         name);
}

// Calling this on an enabled block does nothing. The checks on plugin and device come before the
// first event, so a refusal there leaves no announcement behind.
void FilterElement::enable()
{
    if (_internal)
        return;
    FilterFactoryElement* factory = getFactory();
    PluginElement* plugin = factory->getPlugin();
    if (!plugin->isLoaded())
        throw Poco::IllegalStateException("Cannot enable " + std::string() + this +
                                          " because the " + plugin + " is not loaded");
    const bool device = isDevice();
    FilterManagerElement* flow = getFilterManager();
    if (device && flow && flow->containsDevice())
        throw Poco::Exception("This filter manager already contain a device. A filter manager "
                              "should only contain one device.");

    sendEvent(EnablingElementEvent(this));
    // Lives to the end of the method, so where the manager is stopped it stays so while state and
    // pins are restored.
    ConditionalScopedStopper stopper(_manager);
    _internal = &_manager->createFilter(
        toEngine(encodedNameOf(tryGetParent(), _name)), toEngine(factory->getFullName()),
        toEngine(plugin->getElementName()), toEngine(plugin->getVersionName()),
        Weft::Core::FactoryResolver::Exact);
    // Set only after createFilter() has returned, so a failed creation does not leave the flow
    // marked as holding a device.
    if (device && flow)
        flow->setContainDevice(true);

    // From here on the engine block exists, and a failing step no longer undoes that. Each step is
    // tried even if the one before it threw, and the exceptions are gathered in errors.
    ScopedErrorThrower errors("Unable to restore correctly the state of " +
                              ElementHelpers::whatIsIt(this, 1, ".").toUtf8().toStdString());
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
    // Registered after the two property steps, so changes they make are not reported back to this
    // element.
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

void FilterElement::disable()
{
    if (!_internal)
        return;
    // The order matters: the observer goes first, then the event is sent while the block still
    // counts as enabled, and the properties are stored before disableImpl() takes the engine block
    // away.
    _internal->properties().unregisterObserver(this);
    sendEvent(DisablingElementEvent(this));
    storeProperties();
    disableImpl();
}

void FilterElement::disableImpl()
{
    if (!_internal)
        return;
    disablePins();
    const bool device = isDevice();
    {
        ConditionalScopedStopper stopper(_manager);
        // The engine block is addressed by its place in the tree. The element must therefore still
        // hang under its parent, with the names above it unchanged, when this runs.
        const std::string name = toEngine(encodedNameOf(this));
        try
        {
            _manager->destroyFilter(name);
        }
        catch (...)
        {
            // The element lets go of the engine block either way; say which one stays behind.
            qWarning().noquote() << QString::fromStdString(
                "Cannot destroy the engine block '" + name + "' of flow '" + _manager->getName() +
                "': " + Util::System::describeException(std::current_exception()));
        }
    }
    _internal = nullptr;
    if (device)
    {
        if (FilterManagerElement* flow = getFilterManager())
            flow->setContainDevice(false);
    }
}

// Announces the disabling without calling disableImpl(), so a containing group can update its
// summaries. The pins are removed before that.
void FilterElement::destroyChildren()
{
    removePins();
    if (_internal)
        sendEvent(DisablingElementEvent(this));
    PinManagerElement::destroyChildren();
}

void FilterElement::setFactory(FactoryElement* factory)
{
    setFactoryOfKind(factory, ElementType::FilterFactory, "block factory");
}

void FilterElement::setFactory(FilterFactoryElement* factory)
{
    PinManagerElement::setFactory(factory);
}

void FilterElement::setElementName(const QString& name)
{
    // Checks come first, then the engine, then the tree, so an exception from a check or from the
    // engine leaves _name as it was.
    ElementHelpers::ScopedRename rename(this);
    if (name == _name)
        return;
    ElementHelpers::throwIfWrong(Type, name);
    ElementBase* container = tryGetParent();
    const QString newEncoded = encodedNameOf(container, name);
    FilterGroupElementBase* group = getGroup();
    if (group && group->hasFilter(name))
        throw Poco::ExistsException(ElementHelpers::existExceptionText(Type, name, nullptr));
    // The engine may hold blocks the tree does not know; a disabled block
    // would meet the name when it is enabled.
    if (_manager->hasFilter(toEngine(newEncoded)))
        throw Poco::ExistsException(ElementHelpers::existExceptionText(Type, name, nullptr));
    // encodedNameOf(this) still yields the old name, because _name changes only below.
    if (_internal)
        _manager->renameFilter(toEngine(encodedNameOf(this)), toEngine(newEncoded));
    rename.setPreviousName(_name);
    _name = name;
    // reindex() reads the new key from the element, so it has to follow the assignment to _name.
    if (group)
        group->reindex(this, rename.getPreviousName());
}

// Expects the tree to carry the new names already: the old engine name is rebuilt from oldPrefix,
// the new one is read from the tree.
void FilterElement::updateInternalPrefix(const QString& oldPrefix)
{
    if (_internal)
        _manager->renameFilter(toEngine(encodedNameOf(oldPrefix, _name)),
                               toEngine(encodedNameOf(this)));
}

// A disabled block reports false for any property name.
bool FilterElement::isAsynchronousProperty(const std::string& name) const
{
    if (!_internal)
        return false;
    return getHelpContent("properties.property[@dynamicname='" + QString::fromStdString(name) +
                          "'].asynchronous")
               .compare("true", Qt::CaseInsensitive) == 0;
}

// A disabled block is unknown, which a group leaves out when it merges the modes of its children.
// The double mode needs both an embeddable container and an embeddable block; otherwise the mode
// of the metadata stands.
RunningMode FilterElement::getRunningMode() const
{
    if (!_internal)
        return UnknownRunningMode;
    const FilterMetadata metadata = getMetadata();
    // Also in a plain group inside a custom sensor flow.
    const FilterGroupElementBase* container = getGroup();
    if (container && container->isEmbeddable() && metadata.isEmbeddable())
        return HostAndEmbeddedRunningMode;
    return metadata.getRunningMode();
}

// Points into the engine block, so it must not be kept beyond disable().
const Weft::Core::PropertyBag* FilterElement::getPropertyBag() const
{
    return _internal ? &_internal->properties() : nullptr;
}

} // namespace Bench
