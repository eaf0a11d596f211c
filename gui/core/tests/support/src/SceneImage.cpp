/*
 * Renders a part of a scene into an image at one pixel per scene unit, so tests can ask for colors
 * by scene position.
 */
#include "Bench/Testing/SceneImage.h"

#include <QGraphicsScene>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace Bench
{
namespace Testing
{

// Compares each channel on its own and ignores alpha.
bool sameColor(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

SceneImage::SceneImage(QGraphicsScene& scene, const QRectF& rect)
    : _rect(rect),
      _image(int(std::ceil(rect.width())), int(std::ceil(rect.height())), QImage::Format_ARGB32)
{
    _image.fill(Qt::white);
    QPainter painter(&_image);
    // The source area has the rounded-up image size, not that of the rectangle, which keeps the
    // scale at 1: a width of 10.2 renders 11 units into 11 pixels.
    scene.render(&painter, QRectF(0, 0, _image.width(), _image.height()),
                 QRectF(rect.topLeft(), QSizeF(_image.width(), _image.height())),
                 Qt::IgnoreAspectRatio);
}

QColor SceneImage::at(const QPointF& p) const
{
    // Rounding down sends -0.5 to pixel -1, outside the image, where a plain cast would give pixel
    // 0. Outside points return an invalid color.
    const QPoint pixel(int(std::floor(p.x() - _rect.x())), int(std::floor(p.y() - _rect.y())));
    return _image.valid(pixel) ? QColor(_image.pixel(pixel)) : QColor();
}

QRect SceneImage::pixels(const QRectF& r) const
{
    return r.translated(-_rect.topLeft()).toAlignedRect().intersected(_image.rect());
}

QColor SceneImage::farthestFrom(const QColor& c, const QRectF& r) const
{
    QColor best;
    // Starting below zero makes the first pixel count even when it equals c. Ties keep the earlier
    // pixel, and an empty area returns an invalid color.
    int distance = -1;
    const QRect area = pixels(r);
    for (int y = area.top(); y <= area.bottom(); ++y)
    {
        for (int x = area.left(); x <= area.right(); ++x)
        {
            const QColor pixel(_image.pixel(x, y));
            const int d = std::abs(pixel.red() - c.red()) + std::abs(pixel.green() - c.green()) +
                          std::abs(pixel.blue() - c.blue());
            if (d > distance)
            {
                distance = d;
                best = pixel;
            }
        }
    }
    return best;
}

bool SceneImage::contains(const QColor& c, const QRectF& r, int tolerance) const
{
    const QRect area = pixels(r);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (sameColor(QColor(_image.pixel(x, y)), c, tolerance))
                return true;
    return false;
}

} // namespace Testing
} // namespace Bench
