// The Image panel's views: a label that stretches the image to the panel,
// and a pixmap item that fits it into the panel keeping its aspect ratio.
// Both load a file only when the current path changes.
#pragma once

#include "Bench/GraphicPanelView.h"
#include "Bench/WidgetPanelView.h"

#include <QPixmap>

#include <memory>
#include <string>

class QGraphicsPixmapItem;
class QLabel;

namespace Bench
{

class ImagePanel;

class ImageWidgetPanelView : public WidgetPanelView
{
public:
    explicit ImageWidgetPanelView(ImagePanel* panel);
    ~ImageWidgetPanelView() override;

    QWidget* getWidget() const override;
    // Files read so far.
    int loads() const { return _loads; }

protected:
    void updateView() override;

private:
    ImagePanel* _panel;
    std::unique_ptr<QLabel> _label;
    std::string _path;
    int _loads = 0;
};

class ImageGraphicPanelView : public GraphicPanelView
{
public:
    explicit ImageGraphicPanelView(ImagePanel* panel);
    ~ImageGraphicPanelView() override;

    QGraphicsItem* getGraphicItem() const override;
    // The panel's size: the image fits in it, never the other way round.
    QSize viewSize() const override;
    int loads() const { return _loads; }

protected:
    void updateView() override;
    void resizeView() override;

private:
    ImagePanel* _panel;
    std::unique_ptr<QGraphicsPixmapItem> _item;
    std::string _path;
    int _loads = 0;
};

} // namespace Bench
