/*
 * Wraps the central view and the scene tab view as QML elements. createObject() builds the real
 * widget under the parent widget and hands it to setTyped(); the zoom calls reach it through
 * typed().
 */
#include "Bench/QmlBenchElements.h"

#include "QmlWidgetsAndLayouts/QmlElementKinds.h"

namespace Bench
{

QmlBenchCentralView::QmlBenchCentralView() : QmlWrapper(WidgetType, QmlKind::PlainWidget) {}

void QmlBenchCentralView::createObject()
{
    setTyped(new CentralView(getParentWidget()), true);
}

void QmlBenchCentralView::zoomIn()
{
    // Without a view the call does nothing, here and in the two methods below.
    if (CentralView* view = typed())
        view->zoomIn();
}

void QmlBenchCentralView::zoomOut()
{
    if (CentralView* view = typed())
        view->zoomOut();
}

void QmlBenchCentralView::autoFitInView()
{
    if (CentralView* view = typed())
        view->autoFitInView();
}

QmlBenchSceneTabView::QmlBenchSceneTabView() : QmlWrapper(WidgetType, QmlKind::PlainWidget) {}

void QmlBenchSceneTabView::createObject()
{
    setTyped(new SceneTabView(getParentWidget()), true);
}

} // namespace Bench
