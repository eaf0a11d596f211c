// What the basic panels' tests share: a block that sends the texts a test
// gives it (the panel feeder only sends matrices), and a picture of a slide
// scene as a person sees it.
#pragma once

#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"

#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <string>

namespace Bench
{
namespace Testing
{

class TextSource : public Weft::Core::Filter
{
public:
    TextSource() : Filter("source", true) {}

    const char* getType() const override { return "TextSource"; }
    void processData() override {}

    void send(const std::string& text)
    {
        out.data() = text;
        out.flush();
    }

    Weft::Core::OutputPin<std::string> out{"out", this};
};

// The scene's area on a light grey slide background.
inline QImage slidePicture(QGraphicsScene& scene, const QRectF& area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(QColor(235, 238, 242));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    scene.render(&painter, QRectF(image.rect()), area);
    return image;
}

} // namespace Testing
} // namespace Bench
