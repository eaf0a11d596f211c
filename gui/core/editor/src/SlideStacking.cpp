#include "Bench/SlideStacking.h"

#include "Bench/PanelElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/SlideElement.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QList>

namespace Bench
{

QSize slideSize(const SlideElement* slide)
{
    return QSize(slide->getProperty("width").getValueChecked<int>(),
                 slide->getProperty("height").getValueChecked<int>());
}

void stackInPanelOrder(QGraphicsScene* scene, const SlideElement* slide,
                       const std::function<QGraphicsItem*(PanelElement*)>& itemOf,
                       PanelElement* moved)
{
    QList<QGraphicsItem*> items;
    for (PanelElement* panel : slide->getPanels())
        if (QGraphicsItem* item = itemOf(panel))
            items.append(item);
    // Each item goes just below the one above it, from the top down, so the
    // chain ends contiguous and in order whatever the z values of others.
    for (int i = items.size() - 2; i >= 0; --i)
        items[i]->stackBefore(items[i + 1]);
    if (QGraphicsItem* item = itemOf(moved))
        item->update();
    scene->invalidate(QRectF(), QGraphicsScene::ItemLayer);
}

} // namespace Bench
