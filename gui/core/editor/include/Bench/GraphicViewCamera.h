// The zoom and scroll position of a graphics view, kept as a value so that a
// view can be given them back after its scene was rebuilt.
#pragma once

#include "Bench/Export.h"

#include <QTransform>

class QGraphicsView;

namespace Bench
{

class BENCH_CORE_API GraphicViewCamera
{
public:
    // Captures the view when there is one.
    explicit GraphicViewCamera(QGraphicsView* view = nullptr);

    void store(QGraphicsView* view);
    // Replaces the view's transform, then sets both scroll bars.
    void applyTo(QGraphicsView* view) const;

private:
    QTransform _transform;
    double _horizontalValue = 0;
    double _verticalValue = 0;
};

} // namespace Bench
