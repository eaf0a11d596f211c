// The graphics view of an "ImagingDraw" panel: its canvas as a pixmap item
// that takes the mouse, scaled once to fit the panel. GUI thread only.
#pragma once

#include "Bench/GraphicPanelView.h"

namespace Bench
{

class ImagingDrawPanel;
class QGraphicsPixmapDrawItem;

class PixmapGraphicDrawPanelView : public GraphicPanelView
{
public:
    PixmapGraphicDrawPanelView(ImagingDrawPanel* panel, QGraphicsItem* parent);
    ~PixmapGraphicDrawPanelView() override;

    QGraphicsItem* getGraphicItem() const override;
    QGraphicsPixmapDrawItem* drawItem() const { return _item; }

protected:
    void updateView() override;
    void resizeView() override;

private:
    ImagingDrawPanel* _panel;       // not owned
    QGraphicsPixmapDrawItem* _item; // owned
    bool _sized = false;
};

} // namespace Bench
