// A transparent QML view over the main window that plays an interactive
// tutorial: while one runs, every shortcut but Escape is swallowed and clicks
// inside the highlighted area can be passed on to the widget below.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QPoint>
#include <QPointer>
#include <QQuickWidget>
#include <QUrl>

class QQmlEngine;

namespace Bench
{

class BENCH_CORE_API TutorialOverlayWidget : public QQuickWidget
{
    Q_OBJECT

public:
    // Publishes itself as "TutorialOverlayHelper" in the engine's root context.
    TutorialOverlayWidget(QQmlEngine* engine, QWidget* parent);
    ~TutorialOverlayWidget() override;

    // Sends a press and release at absolutePos (in the target window's
    // coordinates) to whatever lies under the overlay.
    Q_INVOKABLE void simulateMouseClickAt(const QPoint& absolutePos, int mouseButton,
                                          int kbdModifiers);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void loadTutorial(const QUrl& path);
    // The reset waits for the event loop, so a document may end itself.
    void unloadTutorial();

protected slots:
    void doResetView();

private:
    QPointer<QWidget> _targetWidget;
};

} // namespace Bench
