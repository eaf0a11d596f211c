/*
 * Shows the panel's current image in a label or as a graphics item. Both views remember the path
 * they loaded last and read a file only when the panel names another one. The label stretches the
 * picture to its own size, while the graphics item keeps the proportions and is scaled to fit the
 * panel.
 */
#include "Bench/ImagePanelViews.h"

#include "Bench/ImagePanel.h"

#include <QGraphicsPixmapItem>
#include <QLabel>

#include <algorithm>

namespace Bench
{

namespace
{

// An empty pixmap when the file does not load.
QPixmap load(const std::string& path)
{
    return QPixmap(QString::fromStdString(path));
}

} // namespace

ImageWidgetPanelView::ImageWidgetPanelView(ImagePanel* panel)
    : WidgetPanelView(panel), _panel(panel), _label(std::make_unique<QLabel>())
{
    _label->setScaledContents(true);
}

ImageWidgetPanelView::~ImageWidgetPanelView() = default;

QWidget* ImageWidgetPanelView::getWidget() const
{
    return _label.get();
}

void ImageWidgetPanelView::updateView()
{
    const std::string path = _panel->getCurrentImage();
    if (path != _path)
    {
        _label->setPixmap(load(path));
        // Stored even when nothing could be loaded, so a broken file is tried once and not at each
        // update.
        _path = path;
        ++_loads;
    }
    WidgetPanelView::updateView();
}

ImageGraphicPanelView::ImageGraphicPanelView(ImagePanel* panel)
    : GraphicPanelView(panel), _panel(panel), _item(std::make_unique<QGraphicsPixmapItem>())
{
    // With Qt's default shape mode, transparent parts of the image would not belong to the item in
    // hit tests.
    _item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    _item->setTransformationMode(Qt::SmoothTransformation);
}

ImageGraphicPanelView::~ImageGraphicPanelView() = default;

QGraphicsItem* ImageGraphicPanelView::getGraphicItem() const
{
    return _item.get();
}

QSize ImageGraphicPanelView::viewSize() const
{
    return _panel->getSize();
}

void ImageGraphicPanelView::updateView()
{
    const std::string path = _panel->getCurrentImage();
    if (path != _path)
    {
        _item->setPixmap(load(path));
        _path = path;
        ++_loads;
        resizeView();
        notifySizeChanged();
    }
    GraphicPanelView::updateView();
}

// Uses the smaller ratio, so the whole image fits: 160 x 100 in a 60 x 50 panel gives min(0.375,
// 0.5) = 0.375. An empty pixmap keeps scale 1, which avoids a division by zero.
void ImageGraphicPanelView::resizeView()
{
    const QSize image = _item->pixmap().size();
    const QSize panel = _panel->getSize();
    float scale = 1.0f;
    if (image.width() > 0 && image.height() > 0)
        scale = std::min(float(panel.width()) / float(image.width()),
                         float(panel.height()) / float(image.height()));
    _item->setScale(scale);
}

} // namespace Bench
