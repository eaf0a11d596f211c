// A panel shown as a graphics item. Style sheets do not apply; the derived
// view creates and owns the item and sizes it; a view that holds none (moved
// from) does nothing.
#pragma once

#include "Bench/PanelView.h"

class QGraphicsItem;

namespace Bench
{

class BENCH_CORE_API GraphicPanelView : public PanelView
{
public:
    explicit GraphicPanelView(PanelBase* panel);

    // The item's scene bounding rectangle, rounded.
    QSize viewSize() const override;
    virtual QGraphicsItem* getGraphicItem() const = 0;
    QGraphicsItem* getGraphicItem()
    {
        return static_cast<const GraphicPanelView*>(this)->getGraphicItem();
    }

protected:
    void updateView() override;
    void applyStyleSheet() override;
};

} // namespace Bench
