// The Compass panel's view: the dial picture, scaled to the panel, with the
// needle turned about its centre on top of it.
#pragma once

#include "Bench/GraphicPanelView.h"

class QGraphicsPixmapItem;

namespace Bench
{

class CompassPanel;

class CompassGraphicPanelView : public GraphicPanelView
{
public:
    CompassGraphicPanelView(CompassPanel* panel, QGraphicsItem* parent);
    ~CompassGraphicPanelView() override;

    QGraphicsItem* getGraphicItem() const override;
    QGraphicsPixmapItem* needle() const { return _needle; }

protected:
    void updateView() override;
    void resizeView() override;

private:
    CompassPanel* _panel;
    QGraphicsPixmapItem* _dial;   // owned
    QGraphicsPixmapItem* _needle; // child of the dial
};

} // namespace Bench
