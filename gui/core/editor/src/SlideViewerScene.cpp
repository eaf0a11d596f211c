/*
 * Shows one slide as it appears in use, with a live view for each panel and no editing items.
 * showSlide() points the observer at the slide and rebuilds the scene, and elementEvent() then
 * keeps positions, visibility, stacking and the set of views current. _panelViews maps each panel
 * to its entry, which owns the view and, when there is one, the proxy around it. A panel whose
 * view could not be created has no entry, and the other methods pass over it.
 */
#include "Bench/SlideViewerScene.h"

#include "Bench/ElementEvents.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelView.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/ScopedViewDisabler.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideStacking.h"
#include "PanelViewHost.h"

#include "Weft/Core/ValueProperty.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsView>

namespace Bench
{

SlideViewerScene::SlideViewerScene(QObject* parent)
    : QGraphicsScene(parent), _slideObserver(*this, nullptr)
{
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
}

SlideViewerScene::~SlideViewerScene()
{
    if (_pSlide)
    {
        // With the slide cleared first, reset() only deletes the entries and returns without
        // building new ones. When _pSlide is already null, the last showSlide() has done this.
        _pSlide = nullptr;
        _slideObserver.setNotifier(nullptr);
        reset();
    }
}

// Returns null for a panel without a view, such as a disabled one; stackInPanelOrder() skips
// those.
QGraphicsItem* SlideViewerScene::panelItem(PanelElement* panel) const
{
    PanelViewEntry* entry = _panelViews.value(panel);
    return entry ? entry->item : nullptr;
}

void SlideViewerScene::showSlide(SlideElement* slide)
{
    if (slide == _pSlide)
        return;
    _pSlide = slide;
    // Follows the slide, so events from the previous one stop arriving before its views are
    // deleted.
    _slideObserver.setNotifier(slide);
    reset();
}

void SlideViewerScene::reset()
{
    {
        ScopedViewDisabler disabler(this, false);
        for (PanelViewEntry* entry : qAsConst(_panelViews))
            deleteEntry(entry);
        _panelViews.clear();
        // The views are attached again on this path too, as the disabler ends with the block.
        if (!_pSlide)
            return;
        setSceneRect(QRectF(QPointF(0, 0), slideSize(_pSlide)));
        for (PanelElement* panel : _pSlide->getPanels())
            addPanelView(panel);
    }
    // The views were away while the panels asked for theirs.
    for (PanelElement* panel : _pSlide->getPanels())
        useViewport(panel);
}

void SlideViewerScene::deleteEntry(PanelViewEntry* entry)
{
    if (entry->ownsProxy)
    {
        auto* proxy = static_cast<QGraphicsProxyWidget*>(entry->item);
        // A proxy deletes its widget along with itself. Releasing the widget first leaves it to be
        // deleted through entry->view, so it is not destroyed twice.
        proxy->setWidget(nullptr);
        delete proxy;
    }
    delete entry->view;
    delete entry;
}

// Does nothing when the panel needs no special viewport, when that one is already installed, or
// when no view is attached, as during the first pass of reset(). The name is kept only once a
// viewport was really made.
void SlideViewerScene::useViewport(PanelElement* panel)
{
    PanelBase* internal = panel->getInternalPanel();
    if (!internal || internal->requiredViewport().empty() ||
        internal->requiredViewport() == _requiredViewport || views().isEmpty())
        return;
    QGraphicsView* view = views().front();
    if (QWidget* viewport =
            Project::instancePtr()->getCustomViewport(internal->requiredViewport(), view))
    {
        view->setViewport(viewport);
        _requiredViewport = internal->requiredViewport();
    }
}

void SlideViewerScene::readVisibility(PanelElement* panel, QGraphicsItem* item)
{
    // Stays true when the panel has no Visible property or when it does not hold a plain bool.
    bool visible = true;
    if (PropertyElement* property = panel->tryGetProperty("Visible"))
        if (auto* typed =
                dynamic_cast<const Weft::Core::ValueProperty<bool>*>(property->getInternal()))
            visible = typed->get();
    item->setVisible(visible);
    PropertyElement* tooltip = panel->tryGetProperty("Tooltip");
    // The empty string also clears a tooltip set earlier.
    item->setToolTip(tooltip ? QString::fromStdString(tooltip->get()) : QString());
}

void SlideViewerScene::addPanelView(PanelElement* panel)
{
    // Keeps a second call for the same panel from replacing the entry and losing the first view.
    if (_panelViews.contains(panel))
        return;
    // The viewer sets no view mode: the panel keeps its own size.
    PanelViewHost host;
    if (!host.create(panel, nullptr, 0, false, nullptr) || !host.contentItem)
    {
        host.clear();
        return;
    }
    // From here the entry holds the view and item, and deleteEntry() frees them. Position,
    // visibility and content are set before addItem(), so the panel does not first show at the
    // wrong place.
    auto* entry = new PanelViewEntry{host.view, host.contentItem, host.proxy != nullptr};
    useViewport(panel);
    entry->item->setPos(panel->getPosition());
    readVisibility(panel, entry->item);
    entry->view->update(PanelBase::AllChanged);
    addItem(entry->item);
    _panelViews.insert(panel, entry);
}

// take() removes the entry from the map before it is deleted. Calling this twice does no harm: a
// panel disabled and then destroyed has no entry left the second time.
void SlideViewerScene::removePanelView(PanelElement* panel)
{
    if (PanelViewEntry* entry = _panelViews.take(panel))
        deleteEntry(entry);
}

void SlideViewerScene::elementEvent(const ElementEvent& event)
{
    if (!_pSlide)
        return;
    ElementBase* element = event.getElement();
    auto ownPanel = [this](ElementBase* candidate) -> PanelElement*
    {
        if (!candidate || !candidate->is(ElementType::Panel) || candidate->getParent() != _pSlide)
            return nullptr;
        return static_cast<PanelElement*>(candidate);
    };
    switch (event.type())
    {
    case DestroyingEventType:
        if (element == _pSlide)
            showSlide(nullptr);
        else if (PanelElement* panel = ownPanel(element))
            removePanelView(panel);
        break;
    case DestroyEventType:
        // The slide's own Destroying event goes to its parent only, which the
        // viewer does not watch: this is the last word it hears of the slide.
        if (element == _pSlide)
            showSlide(nullptr);
        break;
    case ChangeEventType:
    {
        const auto& change = static_cast<const ChangeElementEvent&>(event);
        const bool propertyChange = change.hint() == PropertyChangeHint;
        // A property change names the property, whose parent is the panel; for other hints the
        // element is the panel itself.
        PanelElement* panel = ownPanel(propertyChange && element ? element->getParent() : element);
        PanelViewEntry* entry = panel ? _panelViews.value(panel) : nullptr;
        if (!entry)
            break;
        if (change.hint() == MoveChangeHint)
            entry->item->setPos(panel->getPosition());
        else if (propertyChange)
        {
            // Without an internal panel there is nothing to draw, so the item is hidden whatever
            // its Visible property says.
            if (panel->getInternalPanel())
                readVisibility(panel, entry->item);
            else
                entry->item->setVisible(false);
            entry->view->update(PanelBase::AllChanged);
        }
        break;
    }
    case ChangeIndexEventType:
        if (PanelElement* panel = ownPanel(element))
            stackInPanelOrder(
                this, _pSlide, [this](PanelElement* p) { return panelItem(p); }, panel);
        break;
    // The view is deleted while the panel is still being disabled and built anew once it is
    // enabled, so it does not outlast the internal panel it shows.
    case DisablingEventType:
        if (PanelElement* panel = ownPanel(element))
            removePanelView(panel);
        break;
    case EnabledEventType:
        if (PanelElement* panel = ownPanel(element))
            addPanelView(panel);
        break;
    default:
        break;
    }
}

} // namespace Bench
