#include "Bench/GraphicViewCamera.h"

#include <QGraphicsView>
#include <QScrollBar>

namespace Bench
{

GraphicViewCamera::GraphicViewCamera(QGraphicsView* view)
{
    if (view)
        store(view);
}

void GraphicViewCamera::store(QGraphicsView* view)
{
    _transform = view->transform();
    _horizontalValue = view->horizontalScrollBar()->value();
    _verticalValue = view->verticalScrollBar()->value();
}

void GraphicViewCamera::applyTo(QGraphicsView* view) const
{
    view->setTransform(_transform, false);
    view->horizontalScrollBar()->setValue(int(_horizontalValue));
    view->verticalScrollBar()->setValue(int(_verticalValue));
}

} // namespace Bench
