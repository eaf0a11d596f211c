// What the end-to-end drivers tell their scripts: where on the screen a block
// of the edited flow and a row's editor of the property dock are, so that a
// real pointer and keyboard can reach them. Screen pixels.
#pragma once

#include "Bench/BuilderSceneBase.h"
#include "Bench/CentralView.h"
#include "Bench/ElementBase.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/MainWindow.h"

#include <QDockWidget>
#include <QGraphicsItem>
#include <QPoint>
#include <QTreeWidget>

#include <cstdio>
#include <optional>

namespace Bench
{
namespace Testing
{

// The block's item in the window's scene, once it is shown.
inline QGraphicsItem* blockItem(MainWindow& window, ElementBase* block)
{
    auto* scene = dynamic_cast<BuilderSceneBase*>(window.getCurrentScene());
    return scene ? scene->itemFromElement(block) : nullptr;
}

// The centre of the block's item, once it is shown; centred in the view
// first when asked (a layout change may have scrolled it away).
inline std::optional<QPoint> blockOnScreen(MainWindow& window, ElementBase* block,
                                           bool centre = false)
{
    QGraphicsItem* item = blockItem(window, block);
    if (!item)
        return std::nullopt;
    CentralView* view = window.get_centralView();
    if (centre)
        view->centerOn(item);
    return view->viewport()->mapToGlobal(view->mapFromScene(item->sceneBoundingRect().center()));
}

// The editor widget of the property's row in the property dock, while shown;
// the row is scrolled into view first (a short dock may hide it).
inline QWidget* propertyDockEditor(MainWindow& window, const QString& property)
{
    auto* dock = window.findChild<QDockWidget*>("PropertyDock");
    auto* view = dock ? dock->findChild<QTreeWidget*>("propertiesView") : nullptr;
    if (!view || !dock->isVisible())
        return nullptr;
    const QList<QTreeWidgetItem*> rows = view->findItems(property, Qt::MatchExactly, 0);
    if (rows.isEmpty())
        return nullptr;
    view->scrollToItem(rows.first());
    return view->itemWidget(rows.first(), 1);
}

// "<what> <x> <y>" on the standard output, at once.
inline void tell(const char* what, const QPoint& at)
{
    std::printf("%s %d %d\n", what, at.x(), at.y());
    std::fflush(stdout);
}

} // namespace Testing
} // namespace Bench
