// Pictures of graphics scenes for tests that look at what items draw: a
// part of the scene rendered at scale 1 on white, and the pixel that shows a
// scene point in it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QGraphicsScene;

namespace Bench
{
namespace Testing
{

class SceneImage
{
public:
    // The scene's rectangle rect, one pixel per scene unit.
    SceneImage(QGraphicsScene& scene, const QRectF& rect);

    // The pixel that covers the scene point p.
    QColor at(const QPointF& p) const;
    // The pixel of the scene rectangle r farthest from colour c (by the sum
    // of the channel differences).
    QColor farthestFrom(const QColor& c, const QRectF& r) const;
    // Whether some pixel of the scene rectangle r is c, within tolerance per channel.
    bool contains(const QColor& c, const QRectF& r, int tolerance = 2) const;
    const QImage& image() const { return _image; }
    bool save(const QString& path) const { return _image.save(path); }

private:
    QRect pixels(const QRectF& r) const;

    QRectF _rect;
    QImage _image;
};

// Channel by channel, within tolerance.
bool sameColor(const QColor& a, const QColor& b, int tolerance = 2);

} // namespace Testing
} // namespace Bench
