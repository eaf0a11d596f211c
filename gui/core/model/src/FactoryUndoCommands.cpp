/*
 * Lets an element be destroyed and created again by holding a reference to it (name, type and
 * parent) instead of its pointer. The constructor captures what will be needed while the element
 * is alive; create() and destroy() later resolve the reference afresh against the project. The two
 * commands differ here in their texts, while the work sits in the shared base.
 */
#include "Bench/FactoryUndoCommands.h"

#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FactoryElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/SlideElement.h"

#include <Poco/Exception.h>

namespace Bench
{

// Factory and plugin are remembered by name and version, because create() looks them up again
// through the project. A pin manager must already have its factory and plugin at this point; for
// other elements the three fields are left alone.
FactoryCommandBase::FactoryCommandBase(ElementBase* element) : _element(element)
{
    if (auto* instance = dynamic_cast<PinManagerElement*>(element))
    {
        const FactoryElement* factory = instance->getFactory();
        const PluginElement* plugin = factory->getPlugin();
        _factoryName = factory->getElementName();
        _pluginName = plugin->getElementName();
        _pluginVersion = plugin->getVersion();
    }
}

// A pin manager is described by its type and the name of its factory, not by its own name. Other
// elements get the general description.
QString FactoryCommandBase::actionText(const QString& action, const ElementBase* element)
{
    if (auto* instance = dynamic_cast<const PinManagerElement*>(element))
        return action + " " + ElementHelpers::typeToString(element) + " " +
               instance->getFactory()->getElementName();
    return action + " " + ElementHelpers::whatIsIt(element, 0, ".");
}

// The stored type picks the maker. Apart from filter managers and slides, which the project makes
// itself, the parent is resolved by reference, so it has to exist again before its children are
// created.
void FactoryCommandBase::create()
{
    Project& project = Project::instance();
    const QString& name = _element.getName();
    switch (_element.getType())
    {
    case ElementType::FilterManager:
        project.createFilterManager(name);
        break;
    case ElementType::Slide:
        project.createSlide(name);
        break;
    case ElementType::Panel:
    {
        PanelFactoryElement* factory =
            project.getPanelPlugin(_pluginName, _pluginVersion)->getFactory(_factoryName);
        resolve<PanelManager>(_element.getParent()).createPanel(name, factory);
        break;
    }
    case ElementType::ExportOutputPin:
        resolve<FilterGroupElement>(_element.getParent()).createOutputPin(name);
        break;
    case ElementType::ExportInputPin:
        resolve<FilterGroupElement>(_element.getParent()).createInputPin(name);
        break;
    case ElementType::FilterGroup:
        resolve<FilterGroupElementBase>(_element.getParent()).createGroup(name);
        break;
    case ElementType::EmbeddableGroup:
        resolve<FilterGroupElementBase>(_element.getParent()).createEmbeddableGroup(name);
        break;
    case ElementType::Filter:
    {
        FilterFactoryElement* factory =
            project.getFilterPlugin(_pluginName, _pluginVersion)->getFactory(_factoryName);
        resolve<FilterGroupElementBase>(_element.getParent()).createFilter(name, factory);
        break;
    }
    default:
        throw Poco::InvalidArgumentException("Cannot create '" + name.toStdString() + "' again");
    }
}

// Removal goes through the owner of the element, so that the owner's lists and name index change
// together with the tree.
void FactoryCommandBase::destroy()
{
    Project& project = Project::instance();
    ElementBase& element = resolveElement(_element);
    // The dynamic type decides here, not the stored one. An embeddable group is also a
    // FilterGroupElement, so the group branch takes both kinds, although create() needs a case for
    // each.
    if (auto* panel = dynamic_cast<PanelElement*>(&element))
        panel->getContainer()->removePanel(panel);
    else if (auto* flow = dynamic_cast<FilterManagerElement*>(&element))
        project.removeFilterManager(flow);
    else if (auto* slide = dynamic_cast<SlideElement*>(&element))
        project.removeSlide(slide);
    else if (auto* block = dynamic_cast<FilterElement*>(&element))
        resolve<FilterGroupElementBase>(_element.getParent()).removeFilter(block);
    else if (auto* group = dynamic_cast<FilterGroupElement*>(&element))
        resolve<FilterGroupElementBase>(_element.getParent()).removeGroup(group);
    else if (auto* output = dynamic_cast<ExportOutputPinElement*>(&element))
        resolve<FilterGroupElement>(_element.getParent()).removeOutputPin(output);
    else if (auto* input = dynamic_cast<ExportInputPinElement*>(&element))
        resolve<FilterGroupElement>(_element.getParent()).removeInputPin(input);
    else
        throw Poco::InvalidArgumentException("Cannot destroy '" + _element.getName().toStdString() +
                                             "'");
}

// The text is put together now, from the live element, and does not depend on it afterwards.
CreateCommand::CreateCommand(ElementBase* element) : FactoryCommandBase(element)
{
    setCommandText(actionText("Create", element));
}

DestroyCommand::DestroyCommand(ElementBase* element) : FactoryCommandBase(element)
{
    setCommandText(textOf(element));
}

QString DestroyCommand::textOf(const ElementBase* element)
{
    return actionText("Destroy", element);
}

} // namespace Bench
