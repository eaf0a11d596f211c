/*
 * Shows a fixed-size splash image with a version label and keeps it up for a minimum time. The
 * calls belong in the order show(), waitMinimumTime(), close(): show() starts the clock that the
 * wait reads, and close() invalidates it, so that a later wait returns at once.
 */
#include "SplashWindow.h"

#include "Bench/Helpers.h"

#include <QCoreApplication>

namespace Bench
{
namespace Launcher
{
namespace
{
constexpr qint64 MinimumSplashTime = 3000; // ms
} // namespace

SplashWindow::SplashWindow(const QString& image, const QString& versionText)
    : _image(image), _imageLabel(new QLabel(&_window)),
      _versionLabel(new QLabel(versionText, &_window))
{
    _window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    _window.setAttribute(Qt::WA_TranslucentBackground);
    _window.setFixedSize(_image.size());
    _imageLabel->setFixedSize(_image.size());
    _imageLabel->setPixmap(_image);
    _imageLabel->move(0, 0);
    _versionLabel->move(245, 129);
    _versionLabel->setStyleSheet("QLabel{ font: bold 14px sans-serif; color: #29ABE2; }");
}

void SplashWindow::show()
{
    _window.show();
    QCoreApplication::processEvents();
    _timer.start();
}

void SplashWindow::waitMinimumTime()
{
    if (!_timer.isValid())
        return;
    // Only the rest of the time is waited: if start-up took 1200 ms since show(), about 1800 ms
    // remain.
    while (_timer.elapsed() < MinimumSplashTime)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void SplashWindow::close()
{
    _window.close();
    _timer.invalidate();
}

QString splashVersionText()
{
    const QString product = Helpers::getProductVersion();
    if (!product.isEmpty())
        return product;
    return "Desktop " + QCoreApplication::applicationVersion();
}

} // namespace Launcher
} // namespace Bench
