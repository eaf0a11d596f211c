#include "Bench/UndoCommands.h"

#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/FactoryElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/MoveableElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PluginElement.h"
#include "Bench/SlideElement.h"

#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/Logger.h>

namespace Bench
{

using ElementHelpers::typeToString;
using ElementHelpers::whatIsIt;

namespace
{

QString what(const ElementBase* element)
{
    return whatIsIt(element, 0, ".");
}

} // namespace

MoveCommand::MoveCommand(MoveableElement* moveable, const QPoint& position)
    : _element(moveable->toElement()), _position(position)
{
    setCommandText("Move " + moveable->toElement()->getElementName());
}

void MoveCommand::swap()
{
    auto& moveable = resolve<MoveableElement>(_element);
    const QPoint current = moveable.getPosition();
    moveable.setPosition(_position);
    _position = current;
}

ResizeCommand::ResizeCommand(PanelElement* panel, const QSize& size) : _panel(panel), _size(size)
{
    setCommandText("Resize " + panel->getElementName());
}

void ResizeCommand::swap()
{
    auto& panel = resolve<PanelElement>(_panel);
    const QSize current = panel.getSize();
    if (_size.width() >= 0 && _size.height() >= 0)
        panel.setSize(_size);
    _size = current;
}

RenameCommand::RenameCommand(ElementBase* element, const QString& previousName)
    : _element(element), _name(previousName)
{
    setCommandText(QString("Rename %1 '%2' to '%3'")
                       .arg(typeToString(element), previousName, element->getElementName()));
}

void RenameCommand::swap()
{
    ElementBase& element = resolveElement(_element);
    const QString current = element.getElementName();
    element.setElementName(_name);
    _name = current;
    _element.setElement(&element);
}

ChangePanelLayerCommand::ChangePanelLayerCommand(PanelElement* panel, int index)
    : _panel(panel), _index(index)
{
    setCommandText(QString("Change layer of panel '%1'").arg(panel->getElementName()));
}

void ChangePanelLayerCommand::swap()
{
    auto& panel = resolve<PanelElement>(_panel);
    const int current = panel.getStackIndex();
    panel.setStackOrder(_index);
    _index = current;
}

ChangeSlideIndexCommand::ChangeSlideIndexCommand(SlideElement* slide, int index)
    : _slide(slide), _index(index)
{
    setCommandText(QString("Change index of slide '%1'").arg(slide->getElementName()));
}

void ChangeSlideIndexCommand::swap()
{
    auto& slide = resolve<SlideElement>(_slide);
    const int current = slide.getIndex();
    slide.setIndex(_index);
    _index = current;
}

TryEnableCommand::TryEnableCommand(ElementBase* element) : _element(element)
{
    setCommandText("Try enable " + what(element));
}

void TryEnableCommand::swap()
{
    try
    {
        auto* element = dynamic_cast<PinManagerElement*>(_element.toElement());
        if (element && element->getFactory()->getPlugin()->isLoaded())
            element->enable();
    }
    catch (...)
    {
        // Best effort: a block that cannot be enabled stays disabled.
    }
}

ChangeParentCommand::ChangeParentCommand(ElementBase* element, ElementBase* newParent)
    : _name(element->getElementName()), _type(element->getType()), _oldParent(element->getParent()),
      _newParent(newParent)
{
    setCommandText("Move " + what(element) + " into " + what(newParent));
}

void ChangeParentCommand::swap()
{
    ElementBase& oldParent = resolveElement(_oldParent);
    ElementBase& newParent = resolveElement(_newParent);
    if ((_type & ElementType::Panel) == ElementType::Panel)
    {
        auto* from = dynamic_cast<PanelManager*>(&newParent);
        auto* to = dynamic_cast<PanelManager*>(&oldParent);
        if (!from || !to)
            throw Poco::InvalidArgumentException("Not a panel container");
        to->grabPanel(from->getPanel(_name));
    }
    else if ((_type & ElementType::Filter) == ElementType::Filter)
        resolve<FilterGroupElementBase>(_oldParent)
            .grabFilter(resolve<FilterGroupElementBase>(_newParent).getFilter(_name));
    else if ((_type & ElementType::FilterGroup) == ElementType::FilterGroup)
        resolve<FilterGroupElementBase>(_oldParent)
            .grabGroup(resolve<FilterGroupElementBase>(_newParent).getGroup(_name));
    else
        throw Poco::InvalidArgumentException("Cannot move '" + _name.toStdString() + "'");
    _oldParent.swap(_newParent);
}

namespace
{

QString changeFactoryText(const ElementBase* element, const FactoryElement* newFactory,
                          const FactoryElement* oldFactory)
{
    const QString subject = what(element);
    if (!newFactory || !oldFactory)
        return "Change type of " + subject;
    if (newFactory->getElementName() == oldFactory->getElementName())
        return "Change plugin of " + subject + " to " + what(newFactory->getPlugin());
    if (newFactory->getPlugin() == oldFactory->getPlugin())
        return "Change type of " + subject + " to " + what(newFactory);
    return "Change type of " + subject + " to " + what(newFactory) + " from " +
           what(newFactory->getPlugin());
}

} // namespace

ChangeFactoryCommand::ChangeFactoryCommand(ElementBase* element, FactoryElement* previousFactory)
    : _element(element), _factory(previousFactory)
{
    auto* instance = dynamic_cast<PinManagerElement*>(element);
    setCommandText(
        changeFactoryText(element, instance ? instance->getFactory() : nullptr, previousFactory));
}

void ChangeFactoryCommand::swap()
{
    auto& element = resolve<PinManagerElement>(_element);
    auto& factory = resolve<FactoryElement>(_factory);
    _factory.setElement(element.getFactory());
    try
    {
        element.setFactory(&factory);
        if (factory.getPlugin()->isLoaded())
            element.enable();
    }
    catch (const Poco::Exception& e)
    {
        Weft::Core::Weft::logger().error("Undo command error: " + e.displayText());
    }
}

ChangePropertyCommand::ChangePropertyCommand(ElementBase* owner, const QString& name,
                                             const std::string& value)
    : _owner(owner), _name(name), _value(value)
{
    setCommandText(QString("Change property '%1'").arg(name));
}

void ChangePropertyCommand::swap()
{
    ElementBase& owner = resolveElement(_owner);
    const std::string kept = _value;
    const bool hadValue = _hasValue;
    try
    {
        _hasValue = owner.tryGetPropertyValue(_name, _value);
        if (hadValue)
            owner.setProperty(_name, kept);
    }
    catch (...)
    {
        // The value is refused (or the property went): the others go on.
    }
}

} // namespace Bench
