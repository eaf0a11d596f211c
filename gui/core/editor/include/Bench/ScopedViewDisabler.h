// Detaches a scene from all of its views while it is rebuilt, so the views do
// not follow every single change, and gives it back to them at the end,
// optionally with the zoom and scroll position each view had.
#pragma once

#include "Bench/GraphicViewCamera.h"

#include <QList>

class QGraphicsScene;
class QGraphicsView;

namespace Bench
{

class BENCH_CORE_API ScopedViewDisabler
{
public:
    ScopedViewDisabler(QGraphicsScene* scene, bool keepCameras);
    ~ScopedViewDisabler();

private:
    QGraphicsScene* _pScene;
    QList<QGraphicsView*> _views;
    QList<GraphicViewCamera> _cameras; // one per view, only when kept
};

} // namespace Bench
