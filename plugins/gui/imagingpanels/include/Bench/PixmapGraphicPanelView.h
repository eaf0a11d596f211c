// The graphics view of an "ImagingImage" panel: its image as a pixmap item,
// scaled to fit the panel unless the panel shows images at their own size.
// GUI thread only.
#pragma once

#include "Bench/GraphicPanelView.h"

class QGraphicsPixmapItem;

namespace Bench
{

class ImagingImagePanel;

class PixmapGraphicPanelView : public GraphicPanelView
{
public:
    PixmapGraphicPanelView(ImagingImagePanel* panel, QGraphicsItem* parent);
    ~PixmapGraphicPanelView() override;

    QSize viewSize() const override;
    QGraphicsItem* getGraphicItem() const override;
    QGraphicsPixmapItem* pixmapItem() const { return _item; }

protected:
    void updateView() override;
    void resizeView() override;

private:
    ImagingImagePanel* _panel;  // not owned
    QGraphicsPixmapItem* _item; // owned
};

} // namespace Bench
