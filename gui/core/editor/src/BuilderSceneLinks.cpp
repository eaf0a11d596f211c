// Link drags of the builder scene: temporary links follow the mouse from the
// pin the drag started on, snap to compatible pins, weaken the links the drop
// would replace, and the release turns the difference into model changes.
#include "Bench/Project.h"

#include "Bench/BuilderSceneBase.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/ExportPinElements.h"
#include "Bench/Helpers.h"
#include "Bench/LinkElement.h"
#include "Bench/LinkGraphicItem.h"
#include "Bench/PinElement.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/ScopedModifier.h"
#include "Bench/Settings.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/Weft.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPair>
#include <QScrollBar>
#include <QToolTip>

#include <optional>
#include <utility>

namespace Bench
{

namespace
{

using ScopedFlag = ScopedModifier<sizeof(bool)>;

// Both links end on the same two pins, in either direction.
bool joinSamePins(const LinkGraphicItem* a, const LinkGraphicItem* b)
{
    PinGraphicItem* a1 = a->getStartPin();
    PinGraphicItem* a2 = a->getEndPin();
    PinGraphicItem* b1 = b->getStartPin();
    PinGraphicItem* b2 = b->getEndPin();
    // A link with a free end joins nothing, so it never counts as equal to another one.
    if (!a1 || !a2 || !b1 || !b2)
        return false;
    return (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1);
}

bool joinsAny(const LinkGraphicItem* link, const QSet<LinkGraphicItem*>& others)
{
    for (const LinkGraphicItem* other : others)
    {
        if (joinSamePins(link, other))
            return true;
    }
    return false;
}

// The rectangle covers the whole view widget, including its frame and scroll bars, not just the
// viewport.
bool isInside(const QGraphicsView* view, const QPoint& screenPos)
{
    return QRect(0, 0, view->width(), view->height()).contains(view->mapFromGlobal(screenPos));
}

// The model change that joins the two pins, when the pair can be linked.
void connectPins(PinGraphicItem* a, PinGraphicItem* b)
{
    if (!a || !b)
        return;
    // Sorted so that each pair needs one case only. This relies on Output ranking above Input,
    // ExportOutput above Output and ExportInput above Input.
    if (a->getPinTypeExtended() < b->getPinTypeExtended())
        std::swap(a, b);
    PinElement* upper = a->getElement();
    PinElement* lower = b->getElement();
    // Folds the two types into one number. It is unique per pair as long as the type values stay
    // within 0 to 3.
    switch (a->getPinTypeExtended() * 4 + b->getPinTypeExtended())
    {
    case PinGraphicItem::Output * 4 + PinGraphicItem::Input:
    {
        auto* out = dynamic_cast<OutputPinElement*>(upper);
        auto* in = dynamic_cast<InputPinElement*>(lower);
        if (out && in)
            out->attachTo(in, false);
        break;
    }
    case PinGraphicItem::ExportOutput * 4 + PinGraphicItem::Output:
    case PinGraphicItem::ExportInput * 4 + PinGraphicItem::Input:
        if (auto* exportPin = dynamic_cast<ExportPinElement*>(upper))
            exportPin->setExportedPin(lower);
        break;
    // Pairs not listed above change nothing and raise no error.
    default:
        break;
    }
}

} // namespace

// Shows a model link. Returns null when the link is null, is already shown, or has an end whose
// pin item is not registered yet, so pin items must exist before their links. The new item belongs
// to the scene.
LinkGraphicItem* BuilderSceneBase::insertLinkElement(LinkElement* link)
{
    if (!link || _items.value(link))
        return nullptr;
    auto* out = dynamic_cast<PinGraphicItem*>(_items.value(link->getOutputPin()));
    auto* in = dynamic_cast<PinGraphicItem*>(_items.value(link->getInputPin()));
    if (!out || !in)
        return nullptr;
    auto* item = new LinkGraphicItem(link);
    item->setStartPin(out);
    item->setEndPin(in);
    addItem(item);
    return item;
}

// Marks the pins a drag from the given pin could end on. A null pin takes the mark off every pin,
// which is how mouseReleaseEvent uses it.
void BuilderSceneBase::updateCompatibleLinks(const PinGraphicItem* pin)
{
    for (GraphicItemBase* item : qAsConst(_items))
    {
        if (auto* other = dynamic_cast<PinGraphicItem*>(item))
            other->setCompatible(pin && pin->isCompatibleLink(other));
    }
}

// Adds the link that a drop would replace: the one the input pin at the end of this temporary link
// already has. A free end, or an input without a link, adds nothing.
void BuilderSceneBase::updateWeakingLinks(LinkGraphicItem* link, QSet<LinkGraphicItem*>& weak) const
{
    PinGraphicItem* input = link->getRealInputPin();
    auto* pin = input ? dynamic_cast<InputPinElement*>(input->getElement()) : nullptr;
    LinkElement* current = pin ? pin->tryGetLink() : nullptr;
    if (auto* item = dynamic_cast<LinkGraphicItem*>(_items.value(current)))
        weak.insert(item);
}

void BuilderSceneBase::setLinksWeak(const QSet<LinkGraphicItem*>& links, bool weak)
{
    for (LinkGraphicItem* link : links)
    {
        link->setValid(!weak);
        link->setOpacity(weak ? 0.5 : 1.0);
    }
}

// Rebuilds the weak set from the picked links plus the links the current ends would replace. Links
// of an earlier set are not restored here, so the caller must first do that with setLinksWeak, or
// those that left the set would stay faded.
void BuilderSceneBase::weakenLinks()
{
    _weakLinks = _pickedLinks;
    for (LinkGraphicItem* link : qAsConst(_buildingLinks))
        updateWeakingLinks(link, _weakLinks);
    setLinksWeak(_weakLinks, true);
}

LinkGraphicItem* BuilderSceneBase::createBuildingLink(PinGraphicItem* anchor,
                                                      const QPointF& scenePos)
{
    auto* link = new LinkGraphicItem();
    link->setZValue(9);
    link->setStartPin(anchor);
    link->setEndPoint(scenePos);
    // The base method is called on purpose: a temporary link has no element, so it must not enter
    // _items or emit elementAdded. clearBuildingLinks deletes it.
    QGraphicsScene::addItem(link);
    _buildingLinks.insert(link);
    return link;
}

// Needs a source pin. Depending on the pin and the modifier keys it drags a new link, re-plugs the
// link of an input, or moves all links of an output. Existing links taken along go to _pickedLinks
// and stay in the model until the release.
void BuilderSceneBase::startBuildingLinks(const QPointF& scenePos)
{
    PinGraphicItem* anchor = _pSourcePin;
    clearSelection();

    const bool modified = QGuiApplication::keyboardModifiers() &
                          (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool linkedPin = !_pSourcePin->isExportPin() && !_pSourcePin->getLinks().isEmpty();
    if (modified && linkedPin && _pSourcePin->getPinType() == PinGraphicItem::OutputPin)
    {
        // Every link of the output moves to the output of the drop.
        const QList<LinkGraphicItem*> links = _pSourcePin->getLinks();
        // An output linked to three inputs gives three temporary links, each fixed at its input
        // and free at the pointer.
        for (LinkGraphicItem* link : links)
        {
            PinGraphicItem* input = link->getInputPin();
            if (!input)
                continue;
            createBuildingLink(input, scenePos);
            _pickedLinks.insert(link);
            // Any of the inputs will do for marking compatible pins, so the last one is kept.
            anchor = input;
        }
    }
    else if (!modified && linkedPin && _pSourcePin->getPinType() == PinGraphicItem::InputPin)
    {
        // The input's link is re-plugged.
        LinkGraphicItem* link = _pSourcePin->getLinks().first();
        // The link stays fixed at its output, and the end on the pressed input comes loose. If it
        // has no output pin, a new link is drawn from the pressed pin.
        if (PinGraphicItem* output = link->getOutputPin())
        {
            anchor = output;
            _pickedLinks.insert(link);
        }
    }
    // Also reached when modifiers were held but no link had an input pin to hold on to.
    if (_buildingLinks.isEmpty())
        createBuildingLink(anchor, scenePos);
    updateCompatibleLinks(anchor);
    weakenLinks();
}

void BuilderSceneBase::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (_pSourcePin && _buildingLinks.isEmpty() &&
        !_pSourcePin->getLinkSceneArea().contains(event->scenePos()))
        startBuildingLinks(event->scenePos());
    if (_buildingLinks.isEmpty())
    {
        _bulkMove.followDrag(event->buttons(), getElementsCount());
        // A dragged selection moves item by item; its links follow once.
        LinkGraphicItem::PathBatch batch;
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    // No item is dragged meanwhile.
    followBuildingLinks(event);
}

// Chooses a scroll direction per axis from where the pointer has left the view. Just right of it
// and within its height, x is a single step forward and y is 0.
void BuilderSceneBase::updateScrollActions(QGraphicsSceneMouseEvent* event)
{
    QGraphicsView* view = viewOf(event->widget());
    if (!view)
        return;
    const QPoint point = view->mapFromGlobal(event->screenPos());
    const QRect rect(0, 0, view->width(), view->height());
    if (rect.contains(point))
    {
        _scrollTimer.stop();
        _scrollX = 0;
        _scrollY = 0;
        return;
    }
    const int x = point.x() > rect.right()  ? QAbstractSlider::SliderSingleStepAdd
                  : point.x() < rect.left() ? QAbstractSlider::SliderSingleStepSub
                                            : 0;
    const int y = point.y() > rect.bottom() ? QAbstractSlider::SliderSingleStepAdd
                  : point.y() < rect.top()  ? QAbstractSlider::SliderSingleStepSub
                                            : 0;
    // Starting the timer again on each move would keep pushing its next tick away, so an unchanged
    // direction leaves it running.
    if (x == _scrollX && y == _scrollY)
        return;
    _scrollX = x;
    _scrollY = y;
    // The first step is taken at once instead of after a full timer interval.
    if (!_scrollTimer.isActive())
        QTimer::singleShot(0, this, &BuilderSceneBase::updateAutoScrolling);
    _scrollTimer.start();
}

// A queued single shot may arrive after the drag has ended; both directions are 0 by then and
// nothing scrolls.
void BuilderSceneBase::updateAutoScrolling()
{
    QGraphicsView* view = getFirstView();
    if (!view)
        return;
    if (_scrollX != 0)
        view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderAction(_scrollX));
    if (_scrollY != 0)
        view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderAction(_scrollY));
}

// Finds the pin the dragged links snap to: the nearest compatible, unobscured one around the
// pointer, or null.
PinGraphicItem* BuilderSceneBase::findLinkTarget(const QPointF& scenePos) const
{
    const Settings* settings = Settings::instancePtr();
    const double radius = settings ? settings->get_links_magnetismRadius() : 30;
    // With a radius of 30 and the pointer at (100, 100), this spans 70 to 130 on both axes.
    const QRectF square(scenePos.x() - radius, scenePos.y() - radius, 2 * radius, 2 * radius);
    PinGraphicItem* target = nullptr;
    double nearest = 0;
    // Topmost first; on a tie the lower pin wins.
    for (QGraphicsItem* item : items(square, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder))
    {
        auto* pin = dynamic_cast<PinGraphicItem*>(item);
        if (!pin || pin->isObscured())
            continue;
        // Several links at once cannot end on an exported input, so it is passed over.
        if (_buildingLinks.size() > 1 && pin->getPinType() == PinGraphicItem::InputPin &&
            pin->isExportPin())
            continue;
        if (!pin->isCompatibleLink(_buildingLinks))
            continue;
        // Sum of both axis distances: 10 across and 20 down make 30. It is measured to the link
        // point, which may lie outside the square when only the pin's bounds touch it.
        const double distance = (pin->mapToScene(pin->getLinkPoint()) - scenePos).manhattanLength();
        if (!target || distance <= nearest)
        {
            target = pin;
            nearest = distance;
        }
    }
    return target;
}

void BuilderSceneBase::reportRefusedTarget(QGraphicsSceneMouseEvent* event) const
{
    // A pin dropped on that refuses the link is never a target; say why,
    // where the user looks (the pointer) and in the Console.
    const QRectF near(event->scenePos() - QPointF(5, 5), QSizeF(10, 10));
    for (QGraphicsItem* item : items(near, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder))
    {
        auto* pin = dynamic_cast<PinGraphicItem*>(item);
        if (!pin)
            continue;
        for (LinkGraphicItem* link : qAsConst(_buildingLinks))
        {
            // The drop came back to the pin the link starts on; there is no refusal to explain.
            if (!link->getStartPin() || link->getStartPin() == pin)
                return;
            const QString why = link->getStartPin()->whyIncompatible(pin);
            if (why.isEmpty())
                continue;
            Weft::Core::Weft::logger().warning(why.toStdString());
            // Lines no wider than the window, so the whole reason shows.
            QWidget* window = event->widget() ? event->widget()->window() : nullptr;
            // Two thirds of the window: 600 pixels for a width of 900.
            const int width = window ? window->width() * 2 / 3 : 400;
            QToolTip::showText(event->screenPos(),
                               Helpers::wrapToWidth(why, QToolTip::font(), width), event->widget());
            return;
        }
        // Only the topmost pin is explained, even when no link gave a reason.
        return;
    }
}

// Runs on each mouse move of a link drag: scrolls if needed, then snaps every temporary link to
// the target or lets it follow the pointer.
void BuilderSceneBase::followBuildingLinks(QGraphicsSceneMouseEvent* event)
{
    updateScrollActions(event);
    const QPointF scenePos = event->scenePos();
    PinGraphicItem* target = findLinkTarget(scenePos);
    for (LinkGraphicItem* link : qAsConst(_buildingLinks))
    {
        PinGraphicItem* start = link->getStartPin();
        // A link cannot end on its own start pin, so it keeps a free end there.
        if (target && target != start)
        {
            link->setEndPin(target);
            link->setValid(start && start->isCompatibleLink(target));
        }
        else
        {
            link->setEndPoint(scenePos);
            link->setValid(true);
        }
    }
    // The weak links depend only on the target, so they are redone when it changes. This comes
    // after the loop above because weakenLinks reads the new ends, and the old set regains its
    // look first.
    if (target != _pHoveredPin)
    {
        if (_pHoveredPin)
            _pHoveredPin->setHovered(false);
        if (target)
            target->setHovered(true);
        setLinksWeak(_weakLinks, false);
        weakenLinks();
    }
    _pHoveredPin = target;
}

void BuilderSceneBase::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    updateCompatibleLinks(nullptr);
    if (!_buildingLinks.isEmpty())
    {
        finishBuildingLinks(event);
        // The pressed pin is still the mouse grabber and must let go.
        QGraphicsScene::mouseReleaseEvent(event);
        event->accept();
        return;
    }
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
    {
        _bulkMove.endDrag();
        _pSourcePin = nullptr;
        // Closes the move opened by MoveItemEvent, after the base class has delivered the release
        // to the dragged items.
        if (UndoEngine* undo = UndoEngine::instancePtr())
            undo->endMove();
    }
}

void BuilderSceneBase::finishBuildingLinks(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    QGraphicsView* view = viewOf(event->widget());
    // Three ways to give up: a release outside the view, a source pin that was destroyed
    // meanwhile, or a drop back on the source pin. getLinkArea is in item coordinates, hence the
    // mapping.
    if ((view && !isInside(view, event->screenPos())) || !_pSourcePin ||
        _pSourcePin->getLinkArea().contains(_pSourcePin->mapFromScene(event->scenePos())))
    {
        cancelBuildingLinks();
        _pSourcePin = nullptr;
        return;
    }

    QList<LinkGraphicItem*> toCreate;
    for (LinkGraphicItem* link : qAsConst(_buildingLinks))
    {
        // A free end is dropped; a picked link put back is left alone.
        if (link->getStartPin() && link->getEndPin() && !joinsAny(link, _weakLinks))
            toCreate.append(link);
    }
    QList<LinkGraphicItem*> toRemove;
    for (LinkGraphicItem* link : qAsConst(_weakLinks))
    {
        if (!joinsAny(link, _buildingLinks))
            toRemove.append(link);
    }
    // The links get their normal look back while their items still exist; applying the changes may
    // delete them.
    setLinksWeak(_weakLinks, false);
    _weakLinks.clear();
    if (toCreate.isEmpty())
        reportRefusedTarget(event);

    if (!toCreate.isEmpty() || !toRemove.isEmpty())
        applyBuildingLinks(toCreate, toRemove, event->widget());
    // Still set here only if this release came in while an earlier one was being applied; that one
    // then does the cleanup.
    if (!_bApplyingLinks)
        clearBuildingLinks();
    _pSourcePin = nullptr;
}

void BuilderSceneBase::applyBuildingLinks(const QList<LinkGraphicItem*>& toCreate,
                                          const QList<LinkGraphicItem*>& toRemove, QWidget* parent)
{
    // Removing a link makes the model report a destroyed element, and elementEvent then calls
    // cancelBuildingLinks. The flag turns that call into a no-op, otherwise the links in toCreate
    // would be deleted before their turn.
    ScopedFlag applying(_bApplyingLinks);
    // The pin dropped on names the undo step; with a free end it is the source pin.
    // finishBuildingLinks has checked that the source pin is set.
    PinGraphicItem* subject = _pHoveredPin ? _pHoveredPin : _pSourcePin;
    const QString text = QString("Updating links to ") + subject->getElement();

    // Taken before anything changes: a removed link takes its item along.
    QList<QPair<LinkElement*, ExportLinkElement*>> removals;
    for (LinkGraphicItem* item : toRemove)
        removals.append({item->tryGetLinkElement(), item->tryGetExportLinkElement()});

    // One step for one change; several changes make one macro, closed on every way out.
    std::optional<UndoEngine::ScopedMacro> macro;
    // A re-plug is one removal and one creation, so it gets a macro; a single new link on a free
    // input does not.
    if (toCreate.size() + toRemove.size() > 1)
        macro.emplace(text, true);
    // Removals come first, so that an input has lost its old link when the new one is attached. A
    // failed removal is reported and the rest goes on.
    for (const auto& removal : removals)
    {
        try
        {
            // An ordinary link is removed from the project, while an export link ends by clearing
            // the pin its export pin refers to. An item with neither is skipped.
            if (removal.first)
                Project::instance().removeLink(removal.first);
            else if (removal.second)
                removal.second->getExportPinElement()->setExportedPin(nullptr);
        }
        catch (...)
        {
            showErrorBox(parent, "Link failed", "Unable to connect elements");
        }
    }
    // Each link by itself: one the model refuses does not stop the others.
    for (LinkGraphicItem* link : toCreate)
    {
        try
        {
            connectPins(link->getStartPin(), link->getEndPin());
        }
        catch (...)
        {
            showErrorBox(parent, "Link failed", "Unable to connect elements");
        }
    }
}

void BuilderSceneBase::cancelBuildingLinks()
{
    // The release that applies a drag cleans up after itself.
    if (_bApplyingLinks)
        return;
    clearBuildingLinks();
}

// Ends a link drag whatever its state: stops scrolling, restores the weak links, deletes the
// temporary ones and forgets the pins. It changes nothing in the model and does no harm when no
// drag is running.
void BuilderSceneBase::clearBuildingLinks()
{
    _scrollTimer.stop();
    _scrollX = 0;
    _scrollY = 0;
    setLinksWeak(_weakLinks, false);
    // The member is emptied before the links are deleted, so code reached from their destructors
    // finds no pointers to them there.
    const QSet<LinkGraphicItem*> building = std::exchange(_buildingLinks, {});
    qDeleteAll(building);
    _weakLinks.clear();
    _pickedLinks.clear();
    if (_pHoveredPin)
        _pHoveredPin->setHovered(false);
    _pHoveredPin = nullptr;
    _pSourcePin = nullptr;
}

} // namespace Bench
