/*
 * Lays a transparent QML view over its parent widget and lets simulated clicks reach the interface
 * beneath. Loading a tutorial also installs an event filter on the whole application that holds
 * back shortcuts; unloading removes the filter at once and clears the view a little later.
 */
#include "Bench/TutorialOverlayWidget.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QQmlContext>
#include <QQmlEngine>
#include <QShortcutEvent>
#include <QTest>
#include <QTimer>

namespace Bench
{

TutorialOverlayWidget::TutorialOverlayWidget(QQmlEngine* engine, QWidget* parent)
    : QQuickWidget(engine, parent), _targetWidget(parent)
{
    // Set before a source is loaded, so the tutorial's QML can refer to this object from its first
    // binding on.
    engine->rootContext()->setContextProperty("TutorialOverlayHelper", this);
    setClearColor(Qt::transparent);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_TranslucentBackground);
    setResizeMode(QQuickWidget::SizeRootObjectToView);
}

TutorialOverlayWidget::~TutorialOverlayWidget()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void TutorialOverlayWidget::loadTutorial(const QUrl& path)
{
    QCoreApplication::instance()->installEventFilter(this);
    setSource(path);
    show();
    raise();
}

void TutorialOverlayWidget::unloadTutorial()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // Clearing waits for the event loop, so a QML handler that leads to this call is not torn down
    // while it still runs.
    QTimer::singleShot(0, this, &TutorialOverlayWidget::doResetView);
}

void TutorialOverlayWidget::doResetView()
{
    setSource(QUrl());
    hide();
}

void TutorialOverlayWidget::simulateMouseClickAt(const QPoint& absolutePos, int mouseButton,
                                                 int kbdModifiers)
{
    if (!_targetWidget || !_targetWidget->window()->windowHandle())
        return;
    // The overlay lies on top and would otherwise take the click itself. The click is delivered
    // before mouseClick returns, so input can be switched back on right after it.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QTest::mouseClick(_targetWidget->window()->windowHandle(),
                      static_cast<Qt::MouseButton>(mouseButton),
                      static_cast<Qt::KeyboardModifiers>(kbdModifiers), absolutePos);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

bool TutorialOverlayWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event, which leaves Escape as the one shortcut that gets through.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->key() != QKeySequence(Qt::Key_Escape))
        return true;
    return QQuickWidget::eventFilter(watched, event);
}

} // namespace Bench
