/*
 * Builds, holds and destroys the live view of a panel for the items that show it, and maps element
 * events to what such an item should do. create prefers a graphics view and falls back to a widget
 * in a proxy; clear undoes either, after which create can be called again.
 */
#include "PanelViewHost.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementMetadata.h"
#include "Bench/GraphicPanelView.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/WidgetPanelView.h"

#include <QGraphicsProxyWidget>
#include <QWidget>

namespace Bench
{

namespace
{

// A view in the slide editor only shows the panel; clicks go to the slide.
// The proxy part comes after setWidget, which sets the proxy's flags anew.
void makeInert(QGraphicsProxyWidget* proxy)
{
    proxy->setFlag(QGraphicsItem::ItemIsFocusable, false);
    proxy->setFlag(QGraphicsItem::ItemAcceptsInputMethod, false);
    proxy->setAcceptDrops(false);
    proxy->setAcceptedMouseButtons(Qt::NoButton);
    proxy->setAcceptHoverEvents(false);
    proxy->setAcceptTouchEvents(false);
}

} // namespace

bool PanelViewHost::create(PanelElement* panel, QGraphicsItem* parent, int modes, bool inert,
                           QGraphicsItem* stackBefore)
{
    PanelBase* instance = panel->getInternalPanel();
    // An existing view is kept as it is; call clear first to get a new one.
    if (view || !instance)
        return false;
    if (GraphicPanelView* graphic = instance->createGraphicView())
    {
        view = graphic;
        contentItem = graphic->getGraphicItem();
        if (contentItem)
            contentItem->setParentItem(parent);
    }
    else if (WidgetPanelView* widgetView = instance->createWidgetView())
    {
        view = widgetView;
        proxy = new QGraphicsProxyWidget(parent);
        if (QWidget* widget = widgetView->getWidget())
        {
            if (inert)
            {
                // Set on the widget itself, before it is embedded; makeInert deals with the proxy
                // afterwards.
                widget->setAcceptDrops(false);
                widget->setAttribute(Qt::WA_MouseTracking, false);
            }
            proxy->setWidget(widget);
            if (inert)
                makeInert(proxy);
        }
        contentItem = proxy;
    }
    // Without an item to show there is nothing to stack or update, yet the result still tells
    // whether a view was made.
    if (!contentItem)
        return view != nullptr;
    if (stackBefore)
        contentItem->stackBefore(stackBefore);
    else
        contentItem->setFlag(QGraphicsItem::ItemStacksBehindParent);
    // Nothing is drawn while the view catches up with the panel.
    contentItem->setFlag(QGraphicsItem::ItemHasNoContents, true);
    view->setModes(modes);
    // All flags are set, so size, properties and style sheet are all applied. The modes go first
    // because update reads them.
    view->update(~0u);
    contentItem->setFlag(QGraphicsItem::ItemHasNoContents, false);
    return true;
}

void PanelViewHost::clear()
{
    // A proxy deletes the widget it embeds, so the widget is released first and stays with the
    // view, which is deleted next.
    if (proxy)
        proxy->setWidget(nullptr);
    delete view;
    view = nullptr;
    delete proxy;
    proxy = nullptr;
    contentItem = nullptr;
}

PanelEventAction panelEventAction(const ElementEvent& event, const PanelElement* panel)
{
    // Events of other elements, such as the panel's pins, give None.
    if (event.getElement() != panel)
        return PanelEventAction::None;
    switch (event.type())
    {
    case ChangeEventType:
        switch (static_cast<const ChangeElementEvent&>(event).hint())
        {
        case MoveChangeHint:
            return PanelEventAction::FollowPosition;
        case ResizeChangeHint:
            return PanelEventAction::FollowSize;
        default:
            return PanelEventAction::None;
        }
    case RenameEventType:
        return PanelEventAction::Rename;
    case DisablingEventType:
        return PanelEventAction::DropView;
    case EnabledEventType:
        return PanelEventAction::MakeView;
    default:
        return PanelEventAction::None;
    }
}

QString panelTooltip(const PanelElement* panel)
{
    const PanelFactoryElement* factory = panel->getPanelFactory();
    // Both texts go into one arg call, so a "%2" inside the factory's name is not replaced.
    // Without a factory the text starts with ": ".
    return QString("%1: %2").arg(factory ? factory->getElementName() : QString(),
                                 panel->getMetadata().getBrief());
}

} // namespace Bench
