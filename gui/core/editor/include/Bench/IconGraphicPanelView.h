// A placeholder graphic view that shows an icon instead of the panel's own
// drawing. It owns its pixmap item; moving the view moves the item.
#pragma once

#include "Bench/GraphicPanelView.h"

class QGraphicsPixmapItem;
class QString;

namespace Bench
{

class BENCH_CORE_API IconGraphicPanelView : public GraphicPanelView
{
public:
    // The item is a child of parent, smoothly scaled, shaped by its bounding rectangle.
    IconGraphicPanelView(PanelBase* panel, const QString& iconPath, QGraphicsItem* parent);
    // The source keeps no item.
    IconGraphicPanelView(IconGraphicPanelView&& other);
    IconGraphicPanelView& operator=(IconGraphicPanelView&& other);
    ~IconGraphicPanelView() override;

    QGraphicsItem* getGraphicItem() const override;
    QGraphicsItem* getGraphicItem();

protected:
    void updateProperties() override;
    void updateView() override;
    void resizeView() override;
    void applyStyleSheet() override;

private:
    QGraphicsPixmapItem* _item; // owned
};

} // namespace Bench
