// Operations of the main window that later work fills; until then each does
// nothing (or the neutral answer its caller expects).
#include "Bench/MainWindow.h"

#include "QmlWidgetsAndLayouts/QmlMenuElements.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace Bench
{

bool MainWindow::event(QEvent* event)
{
    return QMainWindow::event(event);
}

void MainWindow::showWelcomeScreen() {}
void MainWindow::hideWelcomeScreen() {}
void MainWindow::refreshWelcomeScreen() {}

void MainWindow::onActionGenerateCode() {}
void MainWindow::onActionWelcomeTriggered() {}
void MainWindow::onActionTutorialTriggered(QString) {}

void MainWindow::onUpdaterClientUpdateDownloading() {}
void MainWindow::onUpdaterClientUpdateInstallable() {}
void MainWindow::onUpdaterClientNewVersionDownloading() {}
void MainWindow::onUpdaterClientNewVersionInstallable() {}
void MainWindow::onUpdaterClientDownloadFailed() {}
void MainWindow::onUpdaterClientDownloadProgress(float) {}

} // namespace Bench
