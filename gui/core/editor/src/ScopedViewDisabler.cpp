/*
 * Detaches a scene from its views for the lifetime of the object and attaches them again
 * afterwards, so both must outlive it.
 */
#include "Bench/ScopedViewDisabler.h"

#include <QGraphicsScene>
#include <QGraphicsView>

namespace Bench
{

ScopedViewDisabler::ScopedViewDisabler(QGraphicsScene* scene, bool keepCameras)
    : _pScene(scene), _views(scene->views())
{
    for (QGraphicsView* view : _views)
    {
        if (keepCameras)
            _cameras.append(GraphicViewCamera(view));
        view->setScene(nullptr);
    }
}

ScopedViewDisabler::~ScopedViewDisabler()
{
    for (QGraphicsView* view : _views)
    {
        view->setScene(_pScene);
        // Cameras were saved in view order, so the first one left belongs to this view.
        if (!_cameras.isEmpty())
            _cameras.takeFirst().applyTo(view);
    }
}

} // namespace Bench
