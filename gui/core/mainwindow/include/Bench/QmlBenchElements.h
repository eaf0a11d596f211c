// The elements of the QML module "Bench 1.0" that the main window's
// description places in its central area: the editing view and the tab bar
// of scenes above it.
#pragma once

#include "Bench/CentralView.h"
#include "Bench/Export.h"
#include "Bench/SceneTabView.h"
#include "QmlWidgetsAndLayouts/QmlWrapper.h"

namespace Bench
{

class BENCH_CORE_API QmlBenchCentralView : public QmlWrapper<CentralView>
{
    Q_OBJECT

public:
    QmlBenchCentralView();

    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void autoFitInView();

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlBenchSceneTabView : public QmlWrapper<SceneTabView>
{
    Q_OBJECT

public:
    QmlBenchSceneTabView();

protected:
    void createObject() override;
};

} // namespace Bench
