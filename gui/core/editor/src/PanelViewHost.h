// The live view of a panel inside a panel item: a graphics-item view as a
// child item, or a widget view wrapped in a proxy widget. Shared by the panel
// items of the flow and slide editors.
#pragma once

#include <QString>

class QGraphicsItem;
class QGraphicsProxyWidget;

namespace Bench
{

class ElementEvent;
class PanelElement;
class PanelView;

struct PanelViewHost
{
    // Nothing when there is a view already or the panel has no instance.
    // inert: the view takes no input (slide editor). stackBefore: the item the
    // view goes just below; null puts it behind its parent.
    bool create(PanelElement* panel, QGraphicsItem* parent, int modes, bool inert,
                QGraphicsItem* stackBefore);
    void clear();

    QGraphicsItem* contentItem = nullptr;
    QGraphicsProxyWidget* proxy = nullptr; // owned
    PanelView* view = nullptr;             // owned
};

// What a panel item does with an event of its panel.
enum class PanelEventAction
{
    None,
    FollowPosition,
    FollowSize,
    Rename,
    DropView,
    MakeView
};
PanelEventAction panelEventAction(const ElementEvent& event, const PanelElement* panel);

// "<panel type>: <brief description>", the tooltip of both panel items.
QString panelTooltip(const PanelElement* panel);

} // namespace Bench
