// The editing commands of the builder scenes: the context menu, the
// clipboard, removal, new pins and dropped panel factories.
#include "Bench/Project.h"

#include "Bench/BuilderSceneBase.h"

#include "Bench/ElementClipboard.h"
#include "Bench/ElementDestruction.h"
#include "Bench/ElementMetadata.h"
#include "Bench/ElementPins.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/Helpers.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PinElement.h"
#include "Bench/PinManager.h"
#include "Bench/PluginElement.h"
#include "Bench/PropertyElementMetaType.h"
#include "Bench/ScopedModifier.h"
#include "Bench/SelectionStats.h"
#include "Bench/SwitchVersionMenu.h"
#include "Bench/UndoEngine.h"
#include "Bench/UniqueName.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QWidgetAction>

namespace Bench
{
namespace
{

// Dynamic property that carries the PropertyElement from buildContextMenu to
// onDefaultPropertyActionTriggered.
const char* const propertyKey = "weftCoreProperty";

// Needs a selection with at least one element, since it reads *begin(); buildContextMenu returns
// before this call when the count is 0. Names are escaped because the label shows rich text, so
// "a<b" appears as typed.
QString headerText(const QSet<ElementBase*>& selection, const SelectionStats& stats)
{
    if (stats.count > 1)
        return "<b>" + Helpers::pluralize("%n item[s] selected", stats.count) + "</b>";
    ElementBase* element = *selection.begin();
    if (stats.panels == 1)
    {
        auto* panel = dynamic_cast<PanelElement*>(element);
        const QString factory =
            panel && panel->getFactory() ? panel->getFactory()->getElementName() : QString();
        // A panel without a factory is shown with empty parentheses after its name.
        return "<b>" + element->getElementName().toHtmlEscaped() + "</b> (" +
               factory.toHtmlEscaped() + ")";
    }
    return "<b>" + element->getDisplayName().toHtmlEscaped() + "</b>";
}

// Puts a title row at the top of the menu and returns its still empty text label, which the caller
// fills once the whole text is known. The row belongs to the widget action and the action to the
// menu, so they go with it.
QLabel* addHeader(QMenu& menu)
{
    auto* header = new QWidget(&menu);
    // The "#header" rule of the style sheet matches this object name, which keeps the background
    // and border off the labels inside.
    header->setObjectName("header");
    header->setAttribute(Qt::WA_MouseTracking);
    header->setStyleSheet("#header { background-color: #444; color: #FFF; border-bottom: 1px "
                          "solid #222;  } QLabel {color: #FFF;}");
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(3, 5, 3, 5);
    layout->setSpacing(6);
    auto* icon = new QLabel(header);
    icon->setPixmap(QIcon(":/Bench/Help").pixmap(16, 16));
    layout->addWidget(icon, 0);
    auto* text = new QLabel(header);
    layout->addWidget(text, 1);
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(header);
    menu.addAction(action);
    return text;
}

} // namespace

// A name missing from the index set by provideActionsIndex is skipped without a word. The menu
// does not own the shared action, so deleting the menu leaves it intact.
void BuilderSceneBase::addAction(QMenu& menu, const char* name) const
{
    if (QAction* action = _actions.value(name))
        menu.addAction(action);
}

// Shows a failure and swallows it, so callers go on after it. pasteItems and deleteSelectedItems
// count on this to restore a selection afterwards.
void BuilderSceneBase::runInErrorBox(const QString& title, const std::function<void()>& work)
{
    try
    {
        work();
    }
    catch (...)
    {
        showErrorBox(QApplication::focusWidget(), title, QString());
    }
}

// Settles the selection from what lies under the pointer, counts it by kind, then offers the
// actions that fit these counts. The caller owns the menu; the entries and the submenu created
// here are its children.
std::unique_ptr<QMenu> BuilderSceneBase::buildContextMenu(const QPointF& scenePos)
{
    QSet<ElementBase*> selection = getSelectedElements();
    const QList<QGraphicsItem*> under =
        items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    if (under.isEmpty())
    {
        // The local copy is emptied along with the announced selection, since the counts below are
        // taken from the copy.
        selection.clear();
        notifySelectionCleared(true);
    }
    else
    {
        // The topmost item that has an element decides. With A and B selected, a click on B keeps
        // both, while a click on C makes the selection {C}.
        for (QGraphicsItem* candidate : under)
        {
            auto* item = dynamic_cast<GraphicItemBase*>(candidate);
            if (!item || !item->getElement())
                continue;
            if (!selection.contains(item->getElement()))
            {
                selection = {item->getElement()};
                notifySelectionChanged(selection, true);
            }
            break;
        }
    }

    const SelectionStats stats(selection);
    auto menu = std::make_unique<QMenu>();
    // Lets the code below add separators freely: Qt hides doubled ones and those at either end.
    menu->setSeparatorsCollapsible(true);
    if (stats.count == 0)
    {
        addAction(*menu, "actionSelectAll");
        menu->addSeparator();
        addAction(*menu, "actionPaste");
        addAction(*menu, "actionPasteInPlace");
        // A click on empty space acts on the group being edited: it can get an input pin, and an
        // output pin unless it is embeddable.
        ElementBase* container = getContainerElement();
        if (container && container->is(ElementType::FilterGroup))
        {
            if (!container->is(ElementType::EmbeddableGroup))
                addAction(*menu, "actionAddOutputPin");
            addAction(*menu, "actionAddInputPin");
        }
        return menu;
    }

    QString header = headerText(selection, stats);
    QLabel* headerLabel = addHeader(*menu);
    bool separatorPending = false;
    ElementBase* single = stats.count == 1 ? *selection.begin() : nullptr;
    // The edit entry works only by emitting showPropertyDialog, so it is left out when nothing is
    // connected to that signal.
    if (single && (stats.blocks == 1 || stats.panels == 1) &&
        isSignalConnected(QMetaMethod::fromSignal(&BuilderSceneBase::showPropertyDialog)))
    {
        if (PropertyElement* property = single->getMainProperty())
        {
            // The static makes the registration happen once, on the first menu that needs it.
            static const int registered =
                qRegisterMetaType<PropertyElement*>("Bench::PropertyElement*");
            (void)registered;
            auto* action =
                new QAction(QIcon(":/Bench/Edit"),
                            QString("Edit %1...").arg(property->getElementName()), menu.get());
            action->setProperty(propertyKey, QVariant::fromValue(property));
            connect(action, &QAction::triggered, this,
                    &BuilderSceneBase::onDefaultPropertyActionTriggered);
            action->setEnabled(property->isWritable());
            menu->addAction(action);
            separatorPending = true;
        }
    }
    if (single && stats.embeddableGroups == 1)
    {
        addAction(*menu, "actionGenerateCode");
        separatorPending = true;
    }
    if (single && stats.groups == 1 && stats.embeddableGroups == 0)
    {
        addAction(*menu, "actionConvertToEmbeddableGroup");
        menu->addSeparator();
    }
    else if (separatorPending)
    {
        menu->addSeparator();
    }
    if (stats.blocks || stats.panels || stats.groups)
    {
        addAction(*menu, "actionCopy");
        addAction(*menu, "actionCut");
        menu->addSeparator();
    }
    if (single && (stats.blocks == 1 || stats.panels == 1 || stats.groups == 1 ||
                   stats.exportedpins == 1 || stats.sharedpins == 1))
        addAction(*menu, "actionRename");
    addAction(*menu, "actionDelete");
    if (single && stats.datapins == 1)
    {
        addAction(*menu, "actionExportingPin");
        addAction(*menu, "actionSharingPin");
    }
    // Pins are offered only for a selection made of blocks, panels and groups; one selected link
    // or pin rules both entries out.
    if ((stats.blocks || stats.panels || stats.groups) && !stats.links && !stats.sharedpins &&
        !stats.exportedpins && !stats.datapins)
    {
        // Both start as true and each element can only take away. A plain group with a block whose
        // only variadic pin is an input leaves just the input entry.
        bool canAddOutput = true;
        bool canAddInput = true;
        for (ElementBase* element : selection)
        {
            if (!canAddOutput && !canAddInput)
                break;
            if (element->is(ElementType::FilterGroup))
            {
                if (element->is(ElementType::EmbeddableGroup))
                    canAddOutput = false;
            }
            else if (auto* pins = element->is(PinContainerRole) ? dynamic_cast<PinManager*>(element)
                                                                : nullptr)
            {
                canAddInput = canAddInput && ElementHelpers::hasVariadicPin(pins->getInputPins());
                canAddOutput =
                    canAddOutput && ElementHelpers::hasVariadicPin(pins->getOutputPins());
            }
            else
            {
                canAddOutput = canAddInput = false;
            }
        }
        if (canAddOutput)
            addAction(*menu, "actionAddOutputPin");
        if (canAddInput)
            addAction(*menu, "actionAddInputPin");
    }
    menu->addSeparator();
    if (single && stats.groups == 1)
    {
        addAction(*menu, "actionEditGroup");
        addAction(*menu, "actionUngroup");
    }
    else if (stats.blocks + stats.groups)
    {
        addAction(*menu, "actionGroup");
    }
    // Null when the selection shares no plugin; there is then no version submenu and the header
    // stays as built.
    if (PluginElement* plugin = SwitchVersionMenu::commonPluginOf(selection))
    {
        auto* versions = new SwitchVersionMenu(menu.get());
        versions->setContext(plugin);
        versions->setInstances(selection);
        versions->setEnabled(versions->hasOtherVersions());
        header += "<br/>" + plugin->getDisplayName().toHtmlEscaped();
        menu->addSeparator();
        menu->addMenu(versions);
    }
    // Set this late because the plugin name may have been appended to the header.
    headerLabel->setText(header);
    return menu;
}

void BuilderSceneBase::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    QGraphicsScene::contextMenuEvent(event);
    if (event->isAccepted())
        return;
    // exec() blocks until the menu closes, so the menu and the action that sent the signal are
    // still alive while the slot runs.
    std::unique_ptr<QMenu> menu = buildContextMenu(event->scenePos());
    menu->exec(event->screenPos());
    event->accept();
}

void BuilderSceneBase::onDefaultPropertyActionTriggered()
{
    // Null when the slot is called directly instead of through a signal.
    QObject* from = sender();
    if (!from)
        return;
    const QVariant value = from->property(propertyKey);
    auto* property =
        value.canConvert<PropertyElement*>() ? value.value<PropertyElement*>() : nullptr;
    if (property)
        emit showPropertyDialog(property);
}

void BuilderSceneBase::copySelectedItems()
{
    const QSet<ElementBase*> selected = getSelectedElements();
    QMimeData* mime =
        ElementHelpers::copyElements(QList<ElementBase*>(selected.begin(), selected.end()));
    // The clipboard takes ownership of the data. With nothing to copy it is emptied, so a later
    // paste cannot bring back older content.
    if (mime)
        QGuiApplication::clipboard()->setMimeData(mime);
    else
        QGuiApplication::clipboard()->clear();
}

// Pastes into the current container, shifts the new items unless inPlace is set, then selects
// them. Data other than an XML snippet is ignored.
void BuilderSceneBase::pasteItems(bool inPlace)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(MimeDataHelper::MimeType::xmlSnippet))
        return;
    QList<ElementBase*> pasted;
    QStringList errors;
    {
        // Covers the paste and the shift that follows, so one undo takes both back.
        UndoEngine::ScopedMacro macro("Paste items", true);
        // Both lists are captured by reference: whatever was entered before an exception is still
        // placed and selected below.
        runInErrorBox(
            "Pasting items",
            [&] { ElementHelpers::pasteElements(mime, getContainerElement(), pasted, errors); });
        if (!pasted.isEmpty())
        {
            // No view means no shift, which is how an in-place paste keeps the stored positions.
            QGraphicsView* view = inPlace ? nullptr : getFirstView();
            if (view)
            {
                QList<GraphicItemBase*> moved;
                QRectF bounds;
                for (ElementBase* element : pasted)
                    if (GraphicItemBase* item = itemFromElement(element))
                    {
                        moved << item;
                        bounds |= item->sceneBoundingRect();
                    }
                const QRectF visible(view->mapToScene(QPoint(0, 0)),
                                     view->mapToScene(QPoint(view->width(), view->height())));
                QPointF offset(20, 20);
                // The usual shift is kept only if everything stays visible. With (0, 0) to (800,
                // 600) in view and bounds of 50 by 50 at (780, 100), the shift would reach x =
                // 850, so the items are centred instead, by (-405, 175).
                if (!visible.contains(bounds.translated(offset)))
                    offset = visible.center() - bounds.center();
                // One offset for all keeps their layout relative to each other.
                for (GraphicItemBase* item : moved)
                    if (item->flags() & QGraphicsItem::ItemIsMovable)
                        item->setPos(item->pos() + offset);
            }
            notifySelectionChanged(QSet<ElementBase*>(pasted.begin(), pasted.end()), true);
        }
        Helpers::showParserErrors(QApplication::focusWidget(),
                                  "Some errors occurred while pasting from clipboard", errors,
                                  false);
    }
}

void BuilderSceneBase::deleteSelectedItems()
{
    // Taken before the selection is cleared, as it is the list of what to remove.
    const QSet<ElementBase*> selected = getSelectedElements();
    // Each selected item that goes would announce a new selection to every
    // view, which recounts it: the views hear of one change, before anything
    // goes, so that none keeps an element that is about to be destroyed.
    clearSelection();
    QSet<ElementBase*> removed;
    {
        // For this scope removeItem and unregisterItem record each element that goes. The pointer
        // must not outlive the local set, so the modifier puts it back at the closing brace.
        ScopedModifier<sizeof(QSet<ElementBase*>*)> collecting(_pRemovedElements, &removed);
        runInErrorBox("Removing items",
                      [&] {
                          ElementHelpers::destroyElements(
                              QList<ElementBase*>(selected.begin(), selected.end()));
                      });
    }
    // What the removal ignores or refuses stays selected, as if picked here.
    const QSet<ElementBase*> kept = selected - removed;
    // The difference compares addresses only, so destroyed elements are not touched. With A, B and
    // C selected and A and C removed, B is selected again.
    if (!kept.isEmpty())
    {
        onSelectionChanged(kept);
        notifySelectionChanged(kept, false);
    }
}

namespace
{

// With nothing selected the pin goes to the container itself; without a container the list is
// empty.
QList<ElementBase*> pinTargets(const QSet<ElementBase*>& selected, ElementBase* container)
{
    if (selected.isEmpty())
        return container ? QList<ElementBase*>{container} : QList<ElementBase*>{};
    return QList<ElementBase*>(selected.begin(), selected.end());
}

} // namespace

void BuilderSceneBase::addInputPinSelectedItems()
{
    const QList<ElementBase*> targets = pinTargets(getSelectedElements(), getContainerElement());
    runInErrorBox("Add input pin on items",
                  [&] { ElementHelpers::addInputPinOnElements(targets); });
}

void BuilderSceneBase::addOutputPinSelectedItems()
{
    const QList<ElementBase*> targets = pinTargets(getSelectedElements(), getContainerElement());
    runInErrorBox("Add output pin on items",
                  [&] { ElementHelpers::addOutputPinOnElements(targets); });
}

// Creates a panel from a dropped factory and selects it. Other data, or a scene without a panel
// manager, leaves the drop unhandled.
void BuilderSceneBase::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasFormat(MimeDataHelper::MimeType::panelFactory))
        return;
    PanelManager* manager = getPanelManager();
    if (!manager)
        return;
    QWidget* widget = event->widget();
    try
    {
        PanelFactoryElement* factory = MimeDataHelper::extractPanelFactory(*data);
        if (!factory)
            return;
        const QString type = factory->getElementName();
        const QString name = makeUniqueElementName(type, type, manager->getPanels());
        // Naming is done first because the macro title carries the name; creation and placement
        // then form one undo step.
        UndoEngine::ScopedMacro macro("Create panel " + name, true);
        PanelElement* panel = manager->createPanel(name, factory);
        panel->setPosition(event->scenePos().toPoint());
        // Handled apart from creation: a panel that fails to enable stays on the scene and is
        // still selected.
        try
        {
            panel->enable();
        }
        catch (...)
        {
            showErrorBox(widget, "Panel instantiation", "Unable to enable the internal panel");
        }
        notifySelectionChanged(panel, true);
        // Delayed until the drop has returned to the event loop. With the widget as receiver, the
        // call is dropped if the widget is gone by then.
        if (widget)
            QTimer::singleShot(0, widget, SLOT(setFocus()));
    }
    catch (...)
    {
        showErrorBox(widget, "Panel creation", "Unable to create panel on the scene");
    }
}

} // namespace Bench
