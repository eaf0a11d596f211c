// The frameless window shown while a launcher starts, and the minimum time
// it stays up. GUI thread only.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace Bench
{
namespace Launcher
{

class SplashWindow
{
public:
    SplashWindow(const QString& image, const QString& versionText);

    // Shows the window, lets it paint once and starts the clock.
    void show();
    // Keeps processing events until the window has been up for the minimum
    // time; nothing when it was never shown.
    void waitMinimumTime();
    // Closed, the window is not waited for any more.
    void close();

private:
    QElapsedTimer _timer;
    QPixmap _image;
    QWidget _window;
    QLabel* _imageLabel;   // child of the window
    QLabel* _versionLabel; // child of the window
};

// The version label's text: the product version file's first line when
// there is one, else "Desktop " and the application version.
QString splashVersionText();

} // namespace Launcher
} // namespace Bench
