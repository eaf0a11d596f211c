/*
 * Fills a menu with the other loaded versions of the plug-in behind a context element and moves
 * instances to the version picked. setContext rebuilds the title and items; a triggered action
 * hands its version text to switchInstances. That disables each instance and gives it the factory
 * of the same name from the compatible plug-in, then enables the instances in a second pass.
 * Errors are collected on the way and end in one warning box.
 */
#include "Bench/SwitchVersionMenu.h"

#include "Bench/DialogPresenter.h"
#include "Bench/ElementEvent.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/FactoryElement.h"
#include "Bench/Helpers.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PluginElement.h"
#include "Bench/ScopedErrorThrower.h"
#include "Bench/UndoEngine.h"

#include "Util/System/ExceptionText.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <QAction>
#include <QIcon>
#include <QtDebug>

#include <algorithm>
#include <vector>

namespace Bench
{

namespace
{

const char* const BlockPluginIcon = ":/Bench/Plugin";
const char* const PanelPluginIcon = ":/Bench/PluginPanel";

// A factory stands for its plug-in and a plug-in for itself; any other element, or null, gives
// null.
PluginElement* switchablePluginOf(const ElementBase* element)
{
    if (!element)
        return nullptr;
    if (element->is(ElementType::Factory))
        return static_cast<const FactoryElement*>(element)->getPlugin();
    if (element->is(ElementType::Plugin))
        return const_cast<PluginElement*>(static_cast<const PluginElement*>(element));
    return nullptr;
}

SwitchVersionMenu::Instances toInstances(const FactoryElement::Instances& instances)
{
    SwitchVersionMenu::Instances elements;
    for (PinManagerElement* instance : instances)
        elements.insert(instance);
    return elements;
}

} // namespace

SwitchVersionMenu::SwitchVersionMenu(QWidget* parent)
    : QMenu(parent), _contextHandler(*this, nullptr)
{
    updateTitle();
    connect(this, &QMenu::triggered, this, &SwitchVersionMenu::onTriggered);
}

SwitchVersionMenu::~SwitchVersionMenu() = default;

void SwitchVersionMenu::setContext(ElementBase* element)
{
    if (element == _context)
        return;
    _context = element;
    // The handler follows the context, so that its Destroy event reaches elementEvent, which
    // clears the pointer.
    _contextHandler.setNotifier(element);
    updateTitle();
    updateItems();
}

void SwitchVersionMenu::setInstances(const Instances& instances)
{
    _instances = instances;
}

void SwitchVersionMenu::setCountVisible(bool visible)
{
    _countVisible = visible;
    updateTitle();
}

PluginElement* SwitchVersionMenu::getPluginContext() const
{
    return switchablePluginOf(_context);
}

SwitchVersionMenu::Instances SwitchVersionMenu::getInstances() const
{
    // Instances set explicitly win. An empty set means none were set, and the instances of the
    // context are taken instead.
    if (!_instances.isEmpty())
        return _instances;
    return _context ? instancesOf(_context) : Instances();
}

bool SwitchVersionMenu::hasOtherVersions() const
{
    return _context && !actions().isEmpty();
}

SwitchVersionMenu::Instances SwitchVersionMenu::instancesOf(const ElementBase* element)
{
    Instances instances;
    if (!element)
        return instances;
    if (element->is(ElementType::Factory))
        return toInstances(static_cast<const FactoryElement*>(element)->getInstances());
    if (element->is(ElementType::Plugin))
    {
        for (const FactoryElement* factory :
             static_cast<const PluginElement*>(element)->getFactories())
            instances.unite(toInstances(factory->getInstances()));
    }
    return instances;
}

bool SwitchVersionMenu::hasInstances(const ElementBase* element)
{
    return !instancesOf(element).isEmpty();
}

// Gives the plug-in that all elements share. The result is null for an empty set, for an element
// that is neither a block nor a panel, and as soon as two plug-ins differ.
PluginElement* SwitchVersionMenu::commonPluginOf(const Instances& elements)
{
    PluginElement* common = nullptr;
    for (ElementBase* element : elements)
    {
        const bool blockOrPanel =
            element->is(ElementType::Filter) || element->is(ElementType::Panel);
        auto* instance = dynamic_cast<PinManagerElement*>(element);
        if (!blockOrPanel || !instance)
            return nullptr;
        PluginElement* plugin = instance->getFactory()->getPlugin();
        if (common && plugin != common)
            return nullptr;
        common = plugin;
    }
    return common;
}

// A mix of blocks and panels is not compatible; an empty set is, since all_of holds for no
// elements.
bool SwitchVersionMenu::isCompatible(const Instances& elements)
{
    auto all = [&elements](unsigned type)
    {
        return std::all_of(elements.begin(), elements.end(),
                           [type](const ElementBase* element) { return element->is(type); });
    };
    return all(ElementType::Filter) || all(ElementType::Panel);
}

void SwitchVersionMenu::elementEvent(const ElementEvent& event)
{
    // An element's own observers hear of its end by the Destroy event (the
    // Destroying one goes to its parent's); the events of the context's
    // factories come through it too.
    if (event.type() != DestroyEventType || !_context || event.getElement() != _context)
        return;
    // Cleared before the updates below, which would otherwise look for the plug-in through an
    // element that is going away.
    _context = nullptr;
    _contextHandler.setNotifier(nullptr);
    updateTitle();
    updateItems();
}

void SwitchVersionMenu::updateTitle()
{
    QString title = "Switch version";
    const char* icon = BlockPluginIcon;
    const PluginElement* plugin = getPluginContext();
    if (plugin && plugin->is(ElementType::FilterPlugin))
    {
        if (_countVisible)
            title += Helpers::pluralize(" (%n block[s])", getInstances().size());
    }
    else if (plugin && plugin->is(ElementType::PanelPlugin))
    {
        if (_countVisible)
            title += Helpers::pluralize(" (%n panel[s])", getInstances().size());
        icon = PanelPluginIcon;
    }
    setTitle(title);
    setIcon(QIcon(icon));
}

void SwitchVersionMenu::updateItems()
{
    clear();
    const PluginElement* plugin = getPluginContext();
    if (!plugin)
        return;
    // Same kind and name: the other versions of the plug-in in the project.
    std::vector<Weft::Core::ComponentVersion> versions;
    for (const PluginElement* other : plugin->getCompatiblePlugins())
    {
        if (other->isLoaded())
            versions.push_back(other->getVersion());
    }
    // Sorted while they are still ComponentVersion values, so their own order decides and not that
    // of the texts.
    std::sort(versions.begin(), versions.end());
    for (const Weft::Core::ComponentVersion& version : versions)
    {
        const QString text = QString::fromStdString(version.toString());
        QAction* action = addAction(icon(), text);
        // onTriggered takes the version from this data and ignores an action that has none.
        action->setData(text);
    }
}

void SwitchVersionMenu::onTriggered(QAction* action)
{
    if (!action || !action->data().isValid() || !_context)
        return;
    // An exception must not leave a slot and pass through Qt's event handling, so each kind ends
    // in a warning here.
    try
    {
        switchInstances(getInstances(), action->data().toString());
    }
    catch (const Poco::Exception& e)
    {
        DialogPresenter::warning(this, QString(), QString::fromStdString(e.displayText()));
    }
    catch (const std::exception& e)
    {
        DialogPresenter::warning(this, QString(), QString::fromUtf8(e.what()));
    }
    catch (...)
    {
        DialogPresenter::warning(this, QString(), "Unknown error");
    }
    // Emitted after a failure too, as some of the instances may have been switched before it.
    Q_EMIT versionSwitched();
}

void SwitchVersionMenu::switchInstances(const Instances& instances, const QString& version)
{
    // Declared before closeMacro and so destroyed after it: the collected errors are thrown once
    // the macro is closed.
    ScopedErrorThrower errors("Switching version");
    // Without an undo engine (no main window) the switch is simply not recorded.
    UndoEngine* undo = instances.size() > 1 ? UndoEngine::instancePtr() : nullptr;
    // The macro joins the changes of two or more instances into one undo step; for a single
    // instance undo is null and no macro is opened.
    if (undo)
        undo->beginMacro(
            "Change version of " + ElementHelpers::whatIsIt(_context, 0, ".") + " instances", true);
    // Closed before the thrower reports, on every way out.
    Util::System::ScopeExit closeMacro(
        [undo]
        {
            if (!undo)
                return;
            try
            {
                undo->endMacro();
            }
            catch (...)
            {
                qWarning() << "Closing the undo step of a version switch failed:"
                           << Util::System::describeException(std::current_exception()).c_str();
            }
        });

    const Weft::Core::ComponentVersion target(version.toStdString());
    for (ElementBase* element : instances)
    {
        // Each instance is tried by itself: a failure is collected and the next one is still
        // switched.
        try
        {
            auto* instance = dynamic_cast<PinManagerElement*>(element);
            if (!instance)
                throw Poco::InvalidArgumentException(
                    ElementHelpers::whatIsIt(element, 0, ".").toStdString() +
                    " is neither a block nor a panel");
            // Looked up for each instance, because a Destroy event during an earlier switch may
            // clear the context. The instances left then fail with the message below.
            PluginElement* plugin = getPluginContext();
            if (!plugin)
                throw Poco::IllegalStateException("No plugin to switch");
            PluginElement* compatible = plugin->getCompatiblePlugin(target);
            FactoryElement* factory =
                compatible->getFactory(instance->getFactory()->getElementName());
            // The instance is disabled while its factory is exchanged and stays so until the
            // second loop.
            instance->disable();
            instance->setFactory(factory);
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
    }
    // A separate pass, so no instance is enabled before the exchange has been tried for all of
    // them. Those whose switch failed are enabled here too, since they may have been disabled
    // before the failure.
    for (ElementBase* element : instances)
    {
        try
        {
            if (auto* instance = dynamic_cast<PinManagerElement*>(element))
                instance->enable();
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
    }
}

} // namespace Bench
