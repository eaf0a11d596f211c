/*
 * Builds the editing scene for one slide: a proxy widget as its surface, a pin bag, an item for
 * each panel and the links scoped to the slide. showSlide() changes the slide and reset() rebuilds
 * everything, while elementEvent() applies later project changes one at a time. _pSlide is null
 * when nothing is shown, and the proxy exists only while a slide is set.
 */
#include "Bench/SlideBuilderScene.h"

#include "Bench/ElementEvents.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/Helpers.h"
#include "Bench/LinkElement.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelSlideBuilderGraphicItem.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/ScopedViewDisabler.h"
#include "Bench/Settings.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideStacking.h"
#include "Bench/SlideWidget.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsView>

namespace Bench
{

SlideBuilderScene::SlideBuilderScene(QObject* parent)
    : BuilderSceneBase(parent), _projectObserver(*this, Project::instancePtr())
{
}

SlideBuilderScene::~SlideBuilderScene() = default;

ElementBase* SlideBuilderScene::getContainerElement() const
{
    return _pSlide;
}

PanelManager* SlideBuilderScene::getPanelManager() const
{
    return _pSlide;
}

QStringList SlideBuilderScene::getAcceptedMimetypes() const
{
    return {MimeDataHelper::MimeType::panelFactory};
}

// Null while no slide is shown; updateStyle() relies on this to know that _pSlide can be used.
SlideWidget* SlideBuilderScene::getSlideWidget() const
{
    return _pSlideProxy ? static_cast<SlideWidget*>(_pSlideProxy->widget()) : nullptr;
}

void SlideBuilderScene::showSlide(SlideElement* slide)
{
    if (slide == _pSlide)
        return;
    _pSlide = slide;
    reset();
}

void SlideBuilderScene::reset()
{
    std::string pendingViewport;
    {
        ScopedViewDisabler disabler(this, false);
        // Deleting a proxy also deletes the widget embedded in it and takes the item out of the
        // scene.
        delete _pSlideProxy;
        _pSlideProxy = nullptr;
        if (_pPinBag)
            removeItem(_pPinBag);
        _pPinBag = nullptr;
        BuilderSceneBase::reset();
        setBackgroundBrush(QBrush(Settings::instance().get_colors_backgroundScene()));
        // Leaving here still ends the disabler's scope, so the views come back to an empty scene.
        if (!_pSlide)
            return;

        _pSlideProxy = new QGraphicsProxyWidget();
        _pSlideProxy->setPos(0, 0);
        _pSlideProxy->setZValue(0);
        auto* widget = new SlideWidget();
        widget->setAutoFillBackground(true);
        _pSlideProxy->setWidget(widget);
        QGraphicsScene::addItem(_pSlideProxy);

        _pPinBag = new PinBagGraphicItem(Project::instancePtr(), PinBagGraphicItem::OutputSide);
        _pPinBag->setPos(0, 0);
        _pPinBag->setZValue(5);
        addItem(_pPinBag);

        for (PanelElement* panel : _pSlide->getPanels())
            addPanelItem(panel);
        for (LinkElement* link : Project::instancePtr()->getLinks())
            if (link->getScope() == _pSlide)
                insertLinkElement(link);
        updateGeometry();
        updateStyle();
    }
    // The views were away while the panels asked for theirs.
    for (PanelElement* panel : _pSlide->getPanels())
        if (PanelBase* internal = panel->getInternalPanel())
            installViewport(internal->requiredViewport());
}

// Gives the first view the special viewport a panel asks for. The name is stored only on success,
// so a failed request is tried again with the next panel. If two panels need different viewports,
// the later one replaces the earlier.
void SlideBuilderScene::installViewport(const std::string& name)
{
    QGraphicsView* view = getFirstView();
    if (name.empty() || name == _requiredViewport || !view)
        return;
    if (QWidget* viewport = Project::instancePtr()->getCustomViewport(name, view))
    {
        view->setViewport(viewport);
        _requiredViewport = name;
    }
}

void SlideBuilderScene::addPanelItem(PanelElement* panel)
{
    // Takes effect for a panel created while the slide is shown. During reset() there is no
    // attached view, so the loop at its end asks again.
    if (PanelBase* internal = panel->getInternalPanel())
        installViewport(internal->requiredViewport());
    addItem(new PanelSlideBuilderGraphicItem(panel));
}

// Needs a slide, as the size is read from its properties. The scene gets a border of 100 on every
// side: a slide of 800 by 600 gives a rectangle from (-100, -100) measuring 1000 by 800.
void SlideBuilderScene::updateGeometry()
{
    const QSize size = slideSize(_pSlide);
    setSceneRect(QRectF(-100, -100, size.width() + 200, size.height() + 200));
    if (_pSlideProxy)
        _pSlideProxy->resize(size);
    if (_pPinBag)
        _pPinBag->setHeight(size.height());
}

void SlideBuilderScene::updateStyle()
{
    SlideWidget* widget = getSlideWidget();
    if (!widget)
        return;
    QString styleSheet = QString::fromStdString(_pSlide->getPropertyValue("StyleSheet"));
    // Qt style sheets write the namespace separator as two dashes. Rules meant for SlideView would
    // not match the SlideWidget used here, so the class name is swapped in a local copy and the
    // property stays as it is.
    styleSheet.replace("Bench--SlideView", "Bench--SlideWidget", Qt::CaseSensitive);
    Helpers::applyStyleSheet(widget, _pSlide->getPropertyValue("StyleSheetID"), styleSheet);
}

void SlideBuilderScene::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    // Accepts only panels whose direct parent is the shown slide; events also arrive for the
    // panels of other slides.
    auto ownPanel = [this](ElementBase* candidate) -> PanelElement*
    {
        if (!_pSlide || !candidate || !candidate->is(ElementType::Panel) ||
            candidate->getParent() != _pSlide)
            return nullptr;
        return static_cast<PanelElement*>(candidate);
    };
    switch (event.type())
    {
    case CreateEventType:
        if (PanelElement* panel = ownPanel(element))
            addPanelItem(panel);
        else if (_pSlide && element->is(ElementType::Link) &&
                 static_cast<LinkElement*>(element)->getScope() == _pSlide)
            insertLinkElement(static_cast<LinkElement*>(element));
        break;
    case DestroyingEventType:
        // Drops the pointer and the items built from the slide before it is gone.
        if (_pSlide && element == _pSlide)
            showSlide(nullptr);
        break;
    case ChangeEventType:
        // For a property change the element is the property, so its parent is compared with the
        // slide.
        if (_pSlide && static_cast<const ChangeElementEvent&>(event).hint() == PropertyChangeHint &&
            element->getParent() == _pSlide)
            updateGeometry();
        break;
    case ChangeIndexEventType:
        // Moving one panel restacks them all, since stackInPanelOrder() rebuilds the chain from
        // the slide's panel list.
        if (PanelElement* panel = ownPanel(element))
            stackInPanelOrder(
                this, _pSlide,
                [this](PanelElement* p) -> QGraphicsItem* { return itemFromElement(p); }, panel);
        break;
    case ChangeStyleSheetEventType:
        if (_pSlide && element == _pSlide)
            updateStyle();
        break;
    default:
        break;
    }
    // Runs last for every event type, so the base class sees the scene after the changes above,
    // including a slide that was just dropped.
    BuilderSceneBase::elementEvent(event);
}

} // namespace Bench
