// The draw panel's canvas on screen, taking the mouse: a left press starts a
// stroke and adds a point, each move with the button held draws a segment
// and adds a point, the release ends the stroke; a right press clears the
// canvas and the points. A painter is opened on the panel's canvas for each
// segment only, so that any number of views draw on the one canvas. GUI
// thread only.
#pragma once

#include <QGraphicsPixmapItem>
#include <QPoint>

namespace Bench
{

class ImagingDrawPanel;

class QGraphicsPixmapDrawItem : public QGraphicsPixmapItem
{
public:
    QGraphicsPixmapDrawItem(ImagingDrawPanel* panel, QGraphicsItem* parent);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void drawLineTo(const QPoint& to);

    ImagingDrawPanel* _panel; // not owned
    QPoint _last;
    bool _drawing = false;
};

} // namespace Bench
