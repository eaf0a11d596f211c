/*
 * Draws the compass as two pixmaps, a dial and a needle that is the dial's child. Scaling the dial
 * carries the needle along, so updateView only turns the needle and resizeView only scales the
 * dial.
 */
#include "Bench/CompassGraphicPanelView.h"

#include "Bench/CompassPanel.h"

#include <QGraphicsPixmapItem>
#include <QPixmap>

#include <algorithm>

// Resources of a static library are registered by hand.
static void initCompassResources()
{
    // The macro declares a function, so it has to stand outside any namespace.
    Q_INIT_RESOURCE(Compass);
}

namespace Bench
{

CompassGraphicPanelView::CompassGraphicPanelView(CompassPanel* panel, QGraphicsItem* parent)
    : GraphicPanelView(panel), _panel(panel)
{
    // Must run before the pixmaps below are loaded by resource path.
    initCompassResources();
    _dial = new QGraphicsPixmapItem(QPixmap(":/Compass/Compass"), parent);
    _dial->setTransformationMode(Qt::SmoothTransformation);
    _needle = new QGraphicsPixmapItem(QPixmap(":/Compass/Needle"), _dial);
    _needle->setTransformationMode(Qt::SmoothTransformation);
    _needle->setTransformOriginPoint(_needle->pixmap().width() / 2.0,
                                     _needle->pixmap().height() / 2.0);
}

CompassGraphicPanelView::~CompassGraphicPanelView()
{
    // Deletes the needle too, as it is a child item.
    delete _dial;
}

QGraphicsItem* CompassGraphicPanelView::getGraphicItem() const
{
    return _dial;
}

void CompassGraphicPanelView::updateView()
{
    _needle->setRotation(_panel->getHeadingDegrees());
    GraphicPanelView::updateView();
}

void CompassGraphicPanelView::resizeView()
{
    const QSize size = _panel->getSize();
    const QSize dial = _dial->pixmap().size();
    // A pixmap that failed to load has size 0. The larger ratio wins: a 200 x 100 panel and a 100
    // x 100 dial give scale 2.
    if (dial.width() > 0 && dial.height() > 0)
        _dial->setScale(
            std::max(double(size.width()) / dial.width(), double(size.height()) / dial.height()));
}

} // namespace Bench
