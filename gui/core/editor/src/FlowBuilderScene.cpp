/*
 * Shows either the inside of one group or, with no group open, the top level of all flows in the
 * project. reset() rebuilds the items from the elements, and elementEvent() adds items for
 * elements created later, using the same tests of what belongs in the current view. Drops create
 * elements rather than items, so their items arrive through the create events. _pGroup decides the
 * mode throughout, and _pFilterManager is the flow that receives drops while no group is open.
 * Custom viewports wanted by panels are remembered until a view exists to take them.
 */
#include "Bench/Project.h"

#include "Bench/FlowBuilderScene.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementNames.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/ExportPinGraphicItem.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGraphicItem.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupGraphicItem.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/LinkGraphicItem.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelGraphicItem.h"
#include "Bench/PinElement.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/ScopedViewDisabler.h"
#include "Bench/Settings.h"
#include "Bench/UndoEngine.h"
#include "Bench/UniqueName.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>

namespace Bench
{
namespace
{

FilterGroupElement* groupOfExportPin(ExportPinElement* pin)
{
    // Gives null when the pin has no parent or its parent is not a group, so callers can compare
    // the result directly with _pGroup.
    return dynamic_cast<FilterGroupElement*>(pin->toPinElement()->tryGetParent());
}

bool isGroupElement(const ElementBase* element)
{
    // Null is allowed because getContainerElement() can return it.
    return element && element->is(ElementType::FilterGroup);
}

} // namespace

FlowBuilderScene::FlowBuilderScene(QObject* parent)
    : BuilderSceneBase(parent), _projectObserver(*this, Project::instancePtr())
{
    setSceneRect(QRectF(0, 0, 10000, 10000));
}

FlowBuilderScene::~FlowBuilderScene() = default;

void FlowBuilderScene::setFilterContainer(FilterManagerElement* flow)
{
    // Only stores the flow and rebuilds nothing. While a group is open, getContainerElement()
    // keeps returning the group.
    _pFilterManager = flow;
}

void FlowBuilderScene::setContainerElement(FilterGroupElement* group)
{
    // Reopening the group already shown costs no rebuild and leaves links under construction
    // alone.
    if (group == _pGroup)
        return;
    // Half-built links belong to the view being left, so they are dropped before _pGroup changes.
    cancelBuildingLinks();
    _pGroup = group;
    // Passing null goes back to the top level but keeps the flow of the group just left. Blocks
    // dropped there afterwards are created in that flow.
    if (group)
        _pFilterManager = group->getFilterManager();
    reset();
}

ElementBase* FlowBuilderScene::getContainerElement() const
{
    if (_pGroup)
        return _pGroup;
    // Null when neither a group nor a flow is set, a case dropEvent() has to handle.
    return _pFilterManager;
}

PanelManager* FlowBuilderScene::getPanelManager() const
{
    if (_pGroup)
        return _pGroup;
    // At the top level panels belong to the project, not to a flow, so this differs from
    // getContainerElement().
    return Project::instancePtr();
}

QStringList FlowBuilderScene::getAcceptedMimetypes() const
{
    QStringList types{
        MimeDataHelper::MimeType::blockFactory, MimeDataHelper::MimeType::panelFactory,
        MimeDataHelper::MimeType::groupFactory, MimeDataHelper::MimeType::embeddableGroupFactory};
    // Export pins are offered only inside a group, matching dropEvent(), which ignores them
    // elsewhere.
    if (isGroupElement(getContainerElement()))
        types << MimeDataHelper::MimeType::exportOutputFactory
              << MimeDataHelper::MimeType::exportInputFactory;
    return types;
}

void FlowBuilderScene::reset()
{
    {
        // The inner braces end the disabler before installRequiredViewport() is called at the
        // bottom, since that call needs a view. A viewport name that finds no view during the
        // rebuild stays pending for it.
        ScopedViewDisabler disabler(this, false);
        cancelBuildingLinks();
        BuilderSceneBase::reset();
        // Without settings the scene keeps the brush it already has.
        if (Settings* settings = Settings::instancePtr())
            setBackgroundBrush(QBrush(settings->get_colors_backgroundScene(), Qt::SolidPattern));

        Project* project = Project::instancePtr();
        if (_pGroup)
        {
            for (PanelElement* panel : _pGroup->getPanels())
                addPanelItem(panel);
            for (FilterElement* block : _pGroup->getFilters())
                addItem(new FilterGraphicItem(block));
            for (FilterGroupElement* group : _pGroup->getGroups())
                addItem(new FilterGroupGraphicItem(group));
            // Export pins come after the blocks and nested groups because addExportLinkItem()
            // skips a link unless the items of both its pins can be found.
            for (ExportInputPinElement* pin : _pGroup->getInputPins())
            {
                addItem(new ExportPinGraphicItem(pin));
                if (ExportLinkElement* link = pin->tryGetExportLink())
                    addExportLinkItem(link);
            }
            for (ExportOutputPinElement* pin : _pGroup->getOutputPins())
            {
                addItem(new ExportPinGraphicItem(pin));
                if (ExportLinkElement* link = pin->tryGetExportLink())
                    addExportLinkItem(link);
            }
        }
        else if (project)
        {
            for (PanelElement* panel : project->getPanels())
                addPanelItem(panel);
            // The top level shows the direct blocks and groups of every flow, not only those of
            // _pFilterManager.
            for (FilterManagerElement* flow : project->getFilterManagers())
            {
                for (FilterElement* block : flow->getFilters())
                    addItem(new FilterGraphicItem(block));
                for (FilterGroupElement* group : flow->getGroups())
                    addItem(new FilterGroupGraphicItem(group));
            }
        }
        if (project)
        {
            // The project lists links of all levels, so each one is tested against the current
            // view. This comes last so that the items at the link ends already exist.
            for (LinkElement* link : project->getLinks())
                if (isShownScope(link->getScope()))
                    insertLinkElement(link);
        }
    }
    // The views are back now.
    installRequiredViewport();
}

bool FlowBuilderScene::isShownScope(const ElementBase* scope) const
{
    // Inside a group only links scoped to exactly that group count, so links of a deeper nested
    // group stay out. At the top level the scope may be the project itself or any flow.
    if (_pGroup)
        return scope == _pGroup;
    return scope && (scope->is(ElementType::Project) || scope->is(ElementType::FilterManager));
}

bool FlowBuilderScene::isShownParent(const ElementBase* parent) const
{
    // Stricter than isShownScope() at the top level: blocks and groups must sit directly in a
    // flow, and the project does not count as a parent.
    if (_pGroup)
        return parent == _pGroup;
    return parent && parent->is(ElementType::FilterManager);
}

void FlowBuilderScene::addPanelItem(PanelElement* panel)
{
    // The item is added whatever happens with the viewport. The rest only deals with panels that
    // name a viewport other than the installed one.
    addItem(new PanelGraphicItem(panel));
    PanelBase* internal = panel->getInternalPanel();
    if (!internal || internal->requiredViewport().empty() ||
        internal->requiredViewport() == _requiredViewport)
        return;
    // There is a single waiting slot. If panels ask for "a" and then "b" while no view is
    // available, "b" is the name left to install.
    _pendingViewport = internal->requiredViewport();
    installRequiredViewport();
}

void FlowBuilderScene::installRequiredViewport()
{
    if (_pendingViewport.empty())
        return;
    QGraphicsView* view = getFirstView();
    Project* project = Project::instancePtr();
    // Returning before the name is taken leaves it pending, so a later call can try again.
    if (!view || !project)
        return;
    const std::string name = std::move(_pendingViewport);
    // A moved-from string has no guaranteed content, and an empty one is what marks that nothing
    // is pending.
    _pendingViewport.clear();
    if (name == _requiredViewport)
        return;
    if (QWidget* viewport = project->getCustomViewport(name, view))
    {
        // The view takes ownership of the new viewport widget. The name is recorded only on
        // success, so after a null result a later panel with the same name triggers another
        // attempt.
        view->setViewport(viewport);
        _requiredViewport = name;
    }
}

void FlowBuilderScene::addExportLinkItem(ExportLinkElement* link)
{
    auto* exported = dynamic_cast<PinGraphicItem*>(itemFromElement(link->getExportPin()));
    auto* inner = dynamic_cast<PinGraphicItem*>(itemFromElement(link->getPin()));
    // Both ends need an item, and a link that already has one is not added twice. That makes the
    // call harmless when reset() and a create event concern the same link.
    if (!exported || !inner || itemFromElement(link))
        return;
    auto* item = new LinkGraphicItem(link);
    // The ends are set before addItem() because entering a scene is the moment at which graphic
    // items load their state.
    item->setStartPin(exported);
    item->setEndPin(inner);
    addItem(item);
}

void FlowBuilderScene::updateWeakingLinks(LinkGraphicItem* link, QSet<LinkGraphicItem*>& weak) const
{
    // Does nothing for an element without a link item. Reaching the same item twice is harmless as
    // well, since the result is a set.
    auto weakenItemOf = [&](ElementBase* element)
    {
        if (auto* item = dynamic_cast<LinkGraphicItem*>(itemFromElement(element)))
            weak.insert(item);
    };
    // Adds the export links already attached at either end of the given link: the one on its
    // export pin and the one leading out from its input pin. Either end may still be missing, and
    // the base class then adds its own candidates.
    if (PinGraphicItem* exported = link->getExportPin())
    {
        if (auto* pin = dynamic_cast<ExportPinElement*>(exported->getElement()))
            if (ExportLinkElement* exportLink = pin->tryGetExportLink())
                weakenItemOf(exportLink);
    }
    if (PinGraphicItem* input = link->getRealInputPin())
    {
        if (auto* pin = dynamic_cast<InputPinElement*>(input->getElement()))
            if (ExportLinkElement* exporting = pin->tryGetExportingLink())
                weakenItemOf(exporting);
    }
    BuilderSceneBase::updateWeakingLinks(link, weak);
}

void FlowBuilderScene::createDropped(QGraphicsSceneDragDropEvent* event, const QString& undoText,
                                     const QString& title, const QString& text,
                                     const std::function<ElementBase*(const QPoint&)>& create)
{
    // Shared frame of all drops: one undo macro around the creation, selection of the result, and
    // an error box on failure. The create callback runs before this method returns, which is why
    // callers may capture their locals by reference.
    try
    {
        UndoEngine::ScopedMacro macro(undoText, true);
        // The drop point is rounded to whole scene units, the form in which elements store
        // positions.
        ElementBase* element = create(event->scenePos().toPoint());
        notifySelectionChanged(element, true);
        if (QWidget* widget = event->widget())
            QTimer::singleShot(0, widget, SLOT(setFocus()));
    }
    catch (...)
    {
        // The macro is closed by now; what was made before the failure stays.
        showErrorBox(event->widget(), title, text);
    }
}

void FlowBuilderScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data)
        return;
    // The two casts decide which drops are possible: blocks and groups need a filter container,
    // export pins need a group. With no container both pointers are null and the branches below
    // return without creating anything.
    ElementBase* container = getContainerElement();
    auto* filters = container && container->is(FilterContainerRole)
                        ? dynamic_cast<FilterGroupElementBase*>(container)
                        : nullptr;
    auto* group =
        isGroupElement(container) ? dynamic_cast<FilterGroupElement*>(container) : nullptr;
    using Type = MimeDataHelper::MimeType;

    if (data->hasFormat(Type::blockFactory))
    {
        if (!filters)
            return;
        FilterFactoryElement* factory = nullptr;
        QString factoryName;
        // Reading the factory happens outside createDropped(), so a failure here leaves no undo
        // macro behind. A null factory ends the drop without a message.
        try
        {
            factory = MimeDataHelper::extractFilterFactory(*data);
            factoryName = factory ? factory->getElementName() : QString();
        }
        catch (...)
        {
            showErrorBox(event->widget(), "Block creation", "Unable to create block on the scene");
            return;
        }
        if (!factory)
            return;
        createDropped(
            event, "Create block " + factoryName, "Block creation",
            "Unable to create block on the scene",
            [&](const QPoint& at)
            {
                const QString name =
                    makeUniqueElementName(factoryName, factoryName, filters->getFilters());
                FilterElement* block = filters->createFilter(name, factory);
                block->setPosition(at);
                // A block that fails to enable is reported but kept. Letting the exception out
                // would make createDropped() skip the selection and show its creation error
                // instead.
                try
                {
                    block->enable();
                }
                catch (...)
                {
                    showErrorBox(event->widget(), "Block instantiation", "Error on block creation");
                }
                return block;
            });
    }
    else if (data->hasFormat(Type::groupFactory))
    {
        if (!filters)
            return;
        // Made before createDropped() because the undo text contains the name, whereas the undo
        // text for a block uses the factory name.
        const QString name = makeUniqueName("Group", filters->getGroups());
        createDropped(event,
                      QString("Create %1 %2")
                          .arg(ElementHelpers::itypeToString(ElementType::FilterGroup), name),
                      "Group creation", "Unable to create a group on the scene",
                      [&](const QPoint& at)
                      {
                          FilterGroupElement* created = filters->createGroup(name);
                          created->setPosition(at);
                          return created;
                      });
    }
    else if (data->hasFormat(Type::embeddableGroupFactory))
    {
        if (!filters)
            return;
        const QString name = makeUniqueName("Custom sensor flow", filters->getGroups());
        createDropped(event,
                      QString("Create %1 %2")
                          .arg(ElementHelpers::itypeToString(ElementType::EmbeddableGroup), name),
                      "Custom sensor flow creation",
                      "Unable to create a custom sensor flow on the scene",
                      [&](const QPoint& at)
                      {
                          EmbeddableGroupElement* created = filters->createEmbeddableGroup(name);
                          created->setPosition(at);
                          // These positions are inside the new group's own scene. They lie 300 to
                          // either side of x = 5000, the middle of the 10000-wide scene rectangle.
                          created->createOutputPin("Emulated")->setPosition(QPoint(5300, 5000));
                          created->createInputPin("Sensor#1")->setPosition(QPoint(4700, 5000));
                          return created;
                      });
    }
    else if (data->hasFormat(Type::exportOutputFactory) ||
             data->hasFormat(Type::exportInputFactory))
    {
        if (!group)
            return;
        // If the data carries both formats, the output pin wins. Names are made unique among pins
        // of the same direction only, so inputs and outputs are numbered independently.
        const bool output = data->hasFormat(Type::exportOutputFactory);
        const QString name = output ? makeUniqueName("out", group->getOutputPins())
                                    : makeUniqueName("in", group->getInputPins());
        const unsigned type = output ? ElementType::ExportOutputPin : ElementType::ExportInputPin;
        createDropped(event, QString("Create %1 %2").arg(ElementHelpers::itypeToString(type), name),
                      "Export pin creation", "Unable to create an export pin on the scene",
                      [&](const QPoint& at) -> ElementBase*
                      {
                          // The two branches return different pin types, so the lambda has to
                          // spell out ElementBase* as its return type.
                          if (output)
                          {
                              ExportOutputPinElement* pin = group->createOutputPin(name);
                              pin->setPosition(at);
                              return pin;
                          }
                          ExportInputPinElement* pin = group->createInputPin(name);
                          pin->setPosition(at);
                          return pin;
                      });
    }
    else
    {
        BuilderSceneBase::dropEvent(event);
    }
}

void FlowBuilderScene::keyPressEvent(QKeyEvent* event)
{
    // The base class goes first, and the shortcuts below apply only to keys it left unaccepted.
    BuilderSceneBase::keyPressEvent(event);
    if (event->isAccepted())
        return;
    const int key = event->key();
    if (key == Qt::Key_Return && event->modifiers() == Qt::NoModifier)
    {
        // Exactly one selected item is required, and it must be a group. Return with any modifier
        // is left alone.
        const QList<QGraphicsItem*> selected = selectedItems();
        auto* item =
            selected.size() == 1 ? dynamic_cast<GraphicItemBase*>(selected.first()) : nullptr;
        if (item && isGroupElement(item->getElement()))
        {
            emit editingGroup();
            event->accept();
        }
    }
    else if (key == Qt::Key_Escape || key == Qt::Key_Backspace)
    {
        // With something selected these keys do nothing here. The signal is sent even when no
        // group is open, so its receiver has to cope with that.
        if (selectedItems().isEmpty())
        {
            emit closingGroup();
            event->accept();
        }
    }
}

void FlowBuilderScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event->isAccepted())
    {
        QWidget* widget = event->widget();
        auto* view = qobject_cast<QGraphicsView*>(widget);
        // The event usually names the viewport, whose parent is the view, so both are tried. The
        // view's transform matters to itemAt() for items that ignore transformations, and without
        // a view the identity is used.
        if (!view && widget)
            view = qobject_cast<QGraphicsView*>(widget->parentWidget());
        auto* item = dynamic_cast<GraphicItemBase*>(
            itemAt(event->scenePos(), view ? view->transform() : QTransform()));
        if (item && isGroupElement(item->getElement()))
        {
            emit editingGroup();
            event->accept();
        }
    }
    BuilderSceneBase::mouseDoubleClickEvent(event);
}

void FlowBuilderScene::elementEvent(const ElementEvent& event)
{
    BuilderSceneBase::elementEvent(event);
    ElementBase* element = event.getElement();
    switch (event.type())
    {
    case CreateEventType:
        // An element that already has an item, for example from a reset(), must not get a second
        // one.
        if (itemFromElement(element))
            return;
        if (element->is(ElementType::Filter))
        {
            auto* block = dynamic_cast<FilterElement*>(element);
            // Only direct children of the shown container get an item. A block created inside a
            // nested group is already represented by that group's item.
            if (isShownParent(block->getGroup()))
                addItem(new FilterGraphicItem(block));
        }
        else if (element->is(ElementType::Panel))
        {
            auto* panel = dynamic_cast<PanelElement*>(element);
            if (panel->getContainer() == getPanelManager())
                addPanelItem(panel);
        }
        else if (element->is(LinkRole))
        {
            auto* link = dynamic_cast<LinkElement*>(element);
            if (isShownScope(link->getScope()))
                insertLinkElement(link);
        }
        else if (element->is(ExportLinkRole))
        {
            auto* link = dynamic_cast<ExportLinkElement*>(element);
            // Export links and export pins are drawn only from inside their own group, so at the
            // top level these events add nothing.
            if (_pGroup && groupOfExportPin(link->getExportPinElement()) == _pGroup)
                addExportLinkItem(link);
        }
        else if (element->is(ElementType::FilterGroup))
        {
            if (isShownParent(element->tryGetParent()))
                addItem(new FilterGroupGraphicItem(dynamic_cast<FilterGroupElement*>(element)));
        }
        else if (element->is(ElementType::ExportInputPin) ||
                 element->is(ElementType::ExportOutputPin))
        {
            auto* pin = dynamic_cast<ExportPinElement*>(element);
            if (_pGroup && pin && groupOfExportPin(pin) == _pGroup)
                addItem(new ExportPinGraphicItem(pin->toPinElement()));
        }
        break;
    case DestroyingEventType:
        // Forget the flow before it goes away, so that getContainerElement() stops returning it.
        if (element == _pFilterManager)
            _pFilterManager = nullptr;
        break;
    case ChangeEventType:
        if (auto* change = dynamic_cast<const ChangeScopeLinkEvent*>(&event))
        {
            auto* link = dynamic_cast<LinkElement*>(element);
            if (itemFromElement(link))
                removeItem(link);
            else if (isShownScope(link->getScope()))
                insertLinkElement(link);
            (void)change;
        }
        break;
    default:
        break;
    }
}

} // namespace Bench
