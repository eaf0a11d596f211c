/*
 * Ties model elements to the graphic items that show them and routes scene events between the two.
 * _items maps an element to its item, while _elements holds the elements that came in through
 * addItem; items announced by CreateItemEvent enter _items alone. Moves are opened on the undo
 * engine with beginMove and closed with endMove on release. When the model destroys an element,
 * elementEvent ends a running link drag and then deletes the item, after forgetItem has dropped
 * the drag state that points at it. A reset of the project empties the whole scene.
 */
#include "Bench/Project.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/CommandGuard.h"

#include "Bench/ElementEvent.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/LinkGraphicItem.h"
#include "Bench/PinElement.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/PropertyElement.h"
#include "Bench/ScopedModifier.h"
#include "Bench/ScopedViewDisabler.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/UndoEngine.h"

#include <QApplication>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHelpEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMimeData>
#include <QToolTip>

#include <exception>

namespace Bench
{

namespace
{

using ScopedFlag = ScopedModifier<sizeof(bool)>;

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

BuilderSceneBase::BuilderSceneBase(QObject* parent) : QGraphicsScene(parent)
{
    // With sticky focus Qt leaves the focus item alone on a background click, so mousePressEvent
    // drops the focus itself.
    setStickyFocus(true);
    connect(this, &QGraphicsScene::selectionChanged, this,
            qOverload<>(&BuilderSceneBase::onSelectionChanged));
    connect(&_scrollTimer, &QTimer::timeout, this, &BuilderSceneBase::updateAutoScrolling);
    QFont sceneFont = font();
    sceneFont.setPixelSize(11);
    setFont(sceneFont);
    _scrollTimer.setInterval(100);
}

BuilderSceneBase::~BuilderSceneBase()
{
    // The items go with the scene; the GUI must not hear of it.
    ScopedFlag updating(_bSelectionUpdating);
    clearSelection();
}

// With this empty list dragMoveEvent accepts no format of its own and leaves the decision to
// QGraphicsScene.
QStringList BuilderSceneBase::getAcceptedMimetypes() const
{
    return QStringList();
}

// Both indexes are filled before elementAdded goes out, so a listener can already look the item
// up.
void BuilderSceneBase::addItem(GraphicItemBase* item)
{
    ElementBase* element = item->getElement();
    _items[element] = item;
    _elements.insert(element);
    QGraphicsScene::addItem(item);
    emit elementAdded();
}

// Deletes the item of an element. The element leaves _elements even when it has no item, and
// elementRemoved is emitted only when an item was deleted.
void BuilderSceneBase::removeItem(ElementBase* element)
{
    _elements.remove(element);
    GraphicItemBase* item = _items.take(element);
    if (!item)
        return;
    // Set only while deleteSelectedItems runs, which learns from it what really went.
    if (_pRemovedElements)
        _pRemovedElements->insert(element);
    // Has to come before the delete, or the hovered pin, the source pin and the link sets would
    // keep a dangling pointer.
    forgetItem(item);
    // An item can be filed under a key other than the element it reports. If _items[A] holds an
    // item whose element is B, the entry for B must go too.
    _items.remove(item->getElement());
    delete item;
    emit elementRemoved();
}

void BuilderSceneBase::removeItem(GraphicItemBase* item)
{
    removeItem(item->getElement());
}

// Drops an item from the indexes without deleting it and without a signal. _elements is left as it
// is.
void BuilderSceneBase::unregisterItem(GraphicItemBase* item)
{
    forgetItem(item);
    ElementBase* element = item->getElement();
    // The entry may belong to another item by now; only the item's own entry is taken out.
    if (element && _items.value(element) == item)
    {
        _items.remove(element);
        if (_pRemovedElements)
            _pRemovedElements->insert(element);
    }
}

void BuilderSceneBase::forgetItem(const GraphicItemBase* item)
{
    // Compared as item bases only: the item may be half destroyed already.
    if (static_cast<GraphicItemBase*>(_pHoveredPin) == item)
        _pHoveredPin = nullptr;
    if (static_cast<GraphicItemBase*>(_pSourcePin) == item)
        _pSourcePin = nullptr;
    for (QSet<LinkGraphicItem*>* links : {&_weakLinks, &_pickedLinks})
    {
        for (auto it = links->begin(); it != links->end();)
            it = static_cast<GraphicItemBase*>(*it) == item ? links->erase(it) : std::next(it);
    }
}

// Gives null for an unknown element and, unlike operator[], adds no entry for it.
GraphicItemBase* BuilderSceneBase::itemFromElement(ElementBase* element) const
{
    return _items.value(element);
}

// Prefers the view that has the keyboard focus, then the first one; null when the scene has no
// view.
QGraphicsView* BuilderSceneBase::getFirstView() const
{
    auto* focused = qobject_cast<QGraphicsView*>(QApplication::focusWidget());
    if (focused && focused->scene() == this)
        return focused;
    const QList<QGraphicsView*> all = views();
    return all.isEmpty() ? nullptr : all.first();
}

void BuilderSceneBase::provideActionsIndex(const QHash<QString, QAction*>& actions)
{
    _actions = actions;
}

QGraphicsView* BuilderSceneBase::viewOf(QWidget* widget)
{
    if (auto* view = qobject_cast<QGraphicsView*>(widget))
        return view;
    // Scene events come from the viewport, a child of the view.
    return widget ? qobject_cast<QGraphicsView*>(widget->parentWidget()) : nullptr;
}

bool BuilderSceneBase::event(QEvent* event)
{
    switch (int(event->type()))
    {
    case MoveItemEvent::EventType:
        if (UndoEngine* undo = UndoEngine::instancePtr())
        {
            const SelectionSynchronizer* selection = getCurrentSelection();
            // True only when several elements are selected; without a selection object it counts
            // as a single move. The matching endMove comes from mouseReleaseEvent or
            // keyReleaseEvent.
            undo->beginMove(selection && selection->getElements().size() > 1);
        }
        return true;
    case CreateItemEvent::EventType:
    {
        auto* created = static_cast<CreateItemEvent*>(event);
        // The item is filed under the pin but not in _elements, so elementEvent does not delete
        // it; it leaves through DestroyItemEvent instead.
        if (auto* item = dynamic_cast<GraphicItemBase*>(created->getItem()))
            _items[created->getPin()] = item;
        return true;
    }
    case DestroyItemEvent::EventType:
        if (GraphicItemBase* item =
                _items.value(static_cast<DestroyItemEvent*>(event)->getElement()))
            unregisterItem(item);
        return true;
    default:
        return QGraphicsScene::event(event);
    }
}

void BuilderSceneBase::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    switch (event.type())
    {
    case DestroyingEventType:
        // A temporary link may end on a pin of the dying element, so the drag goes first,
        // whichever element it is. While a finished drag is being applied this call does nothing.
        cancelBuildingLinks();
        if (_elements.contains(element))
            removeItem(element);
        break;
    case ResetEventType:
        if (element == Project::instancePtr())
            reset();
        break;
    default:
        break;
    }
}

void BuilderSceneBase::reset()
{
    ScopedViewDisabler disabler(this, false);
    ScopedFlag updating(_bSelectionUpdating);
    clearSelection();
    // A copy, so that a change to _elements during the deletes cannot upset the loop.
    const QSet<ElementBase*> elements = _elements;
    for (ElementBase* element : elements)
        delete _items.take(element);
    _items.clear();
    _elements.clear();
    _pHoveredPin = nullptr;
    _pSourcePin = nullptr;
    _weakLinks.clear();
    _pickedLinks.clear();
    // Only forgotten here: the temporary links belong to the scene, and the clear() at the end
    // deletes them.
    _buildingLinks.clear();
    // A drag cut short here must not leave the view scrolling.
    _scrollTimer.stop();
    _scrollX = 0;
    _scrollY = 0;
    QGraphicsScene::clear();
}

void BuilderSceneBase::keyPressEvent(QKeyEvent* event)
{
    // A link drag swallows every key; Escape ends it.
    if (!_buildingLinks.isEmpty())
    {
        if (event->key() == Qt::Key_Escape)
            cancelBuildingLinks();
        event->accept();
        return;
    }
    // The focus item gets the key first; what follows sees only keys it left alone.
    QGraphicsScene::keyPressEvent(event);
    if (event->isAccepted())
        return;

    const int key = event->key();
    if (key == Qt::Key_Escape)
    {
        setFocusItem(nullptr, Qt::ShortcutFocusReason);
        // With nothing selected the key is left to the widgets around.
        if (!selectedItems().isEmpty())
        {
            notifySelectionCleared(true);
            event->accept();
        }
        return;
    }
    if (!isArrow(key))
        return;

    // Only Shift by itself gives the long step: Shift+Left moves by (-20, 0), a plain Down by (0,
    // 1).
    const int step = event->modifiers() == Qt::ShiftModifier ? 20 : 1;
    const QPointF delta(step * (key == Qt::Key_Right  ? 1
                                : key == Qt::Key_Left ? -1
                                                      : 0),
                        step * (key == Qt::Key_Down ? 1
                                : key == Qt::Key_Up ? -1
                                                    : 0));
    const QList<QGraphicsItem*> selected = selectedItems();
    // Opened before the first setPos so that the undo engine sees the whole move; keyReleaseEvent
    // closes it.
    if (UndoEngine* undo = UndoEngine::instancePtr())
        undo->beginMove(selected.size() > 1);
    bool moved = false;
    LinkGraphicItem::PathBatch batch;
    for (QGraphicsItem* item : selected)
    {
        if (item->flags() & QGraphicsItem::ItemIsMovable)
        {
            item->setPos(item->pos() + delta);
            moved = true;
        }
    }
    // When nothing moved the event stays ignored, and the view may scroll with the arrow key.
    if (moved)
        event->accept();
}

void BuilderSceneBase::keyReleaseEvent(QKeyEvent* event)
{
    // Held keys repeat press and release; only the real release ends the step.
    if (isArrow(event->key()) && !event->isAutoRepeat())
    {
        if (UndoEngine* undo = UndoEngine::instancePtr())
            undo->endMove();
    }
    QGraphicsScene::keyReleaseEvent(event);
}

// A press on a pin's link area only remembers the pin. The drag starts in mouseMoveEvent, once the
// pointer has left that area, so a plain click makes no link.
void BuilderSceneBase::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        // Left over from a drag whose release never came.
        if (!_buildingLinks.isEmpty())
            cancelBuildingLinks();
        _bulkMove.endDrag();
        QGraphicsItem* top = itemAt(event->scenePos(), QTransform());
        auto* pin = dynamic_cast<PinGraphicItem*>(top);
        if (pin && pin->getLinkSceneArea().contains(event->scenePos()))
        {
            _pSourcePin = pin;
            event->accept();
        }
        if (top != focusItem())
            setFocusItem(nullptr, Qt::MouseFocusReason);
    }
    QGraphicsScene::mousePressEvent(event);
}

void BuilderSceneBase::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event->isAccepted())
    {
        QGraphicsView* view = viewOf(event->widget());
        // The view's transform is needed to hit items that ignore the zoom.
        auto* item = dynamic_cast<GraphicItemBase*>(
            itemAt(event->scenePos(), view ? view->transform() : QTransform()));
        ElementBase* element = item ? item->getElement() : nullptr;
        PropertyElement* property = element ? element->getMainProperty() : nullptr;
        if (property && property->isWritable())
            emit showPropertyDialog(property);
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void BuilderSceneBase::helpEvent(QGraphicsSceneHelpEvent* event)
{
    QGraphicsView* view = viewOf(event->widget());
    QGraphicsItem* item = itemAt(event->scenePos(), view ? view->transform() : QTransform());
    if (!item)
    {
        QToolTip::hideText();
        event->accept();
        return;
    }
    // The item may show help of its own.
    event->setAccepted(false);
    sendEvent(item, event);
    if (event->isAccepted())
        return;
    const QString text = item->toolTip();
    if (text.isEmpty())
    {
        QToolTip::hideText();
    }
    else
    {
        // The tip goes when the cursor leaves the item.
        const QRectF bounds = item->boundingRect();
        QRect area;
        if (view)
        {
            // mapFromScene yields viewport coordinates, while the tooltip wants them relative to
            // the view. With the viewport at (1, 1), a corner at (50, 20) becomes (51, 21).
            // Without a view the area stays null and does not limit the tip.
            area = QRect(view->mapFromScene(item->mapToScene(bounds.topLeft())),
                         view->mapFromScene(item->mapToScene(bounds.bottomRight())));
            area.translate(view->viewport()->pos());
        }
        QToolTip::showText(event->screenPos(), text, view, area);
    }
    event->accept();
}

void BuilderSceneBase::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    for (const QString& type : getAcceptedMimetypes())
    {
        if (data && data->hasFormat(type))
        {
            event->acceptProposedAction();
            event->accept();
            return;
        }
    }
    QGraphicsScene::dragMoveEvent(event);
}

// Must be called from a catch block, as it reports the exception being handled. That exception is
// taken first, so if the report itself throws, the log still names the original failure.
void BuilderSceneBase::showErrorBox(QWidget* parent, const QString& title, const QString& prefix)
{
    const std::exception_ptr failure = std::current_exception();
    try
    {
        CommandGuard::report(parent, title, prefix, failure);
    }
    catch (...)
    {
        qWarning("%s: %s %s", qUtf8Printable(title), qUtf8Printable(prefix),
                 qUtf8Printable(CommandGuard::failureText(failure)));
    }
}

} // namespace Bench
