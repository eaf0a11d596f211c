/*
 * Loads a QML document into a new main window while a Qt message handler collects the log. The
 * handler is a plain function, so the collected lines live in globals that all catchers share,
 * guarded by a mutex. Loading lets the caller prepare the engine, catches messages only during the
 * load, then copies them and runs pending deletions, so lookups afterwards see the final tree.
 */
#include "QmlTesting/QmlDocument.h"

#include "QmlWidgetsAndLayouts/QmlWidgetsAndLayouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QUrl>

#include <mutex>

namespace QmlTesting
{
namespace
{

std::mutex logMutex; // guards caught and previousHandler
QStringList caught;
QtMessageHandler previousHandler = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Indexed by QtMsgType, so the order must follow that enum: QtInfoMsg is 4 and therefore comes
    // last.
    static const char* const levels[] = {"debug", "warning", "critical", "fatal", "info"};
    std::lock_guard<std::mutex> lock(logMutex);
    caught.append(QString::fromLatin1(levels[type]) + ": " + text);
}

} // namespace

LogCatcher::LogCatcher()
{
    std::lock_guard<std::mutex> lock(logMutex);
    caught.clear();
    previousHandler = qInstallMessageHandler(catchMessage);
}

LogCatcher::~LogCatcher()
{
    qInstallMessageHandler(previousHandler);
}

QStringList LogCatcher::messages() const
{
    std::lock_guard<std::mutex> lock(logMutex);
    return caught;
}

QmlDocument::QmlDocument(const QString& fileName, const std::function<void(QQmlEngine&)>& setup)
    : _window(std::make_unique<QMainWindow>())
{
    if (setup)
        setup(_engine);
    // Created after setup has run, so the log holds only what the loading itself reports.
    LogCatcher catcher;
    _loaded = loadQmlMainWindow(url(fileName), &_engine, _window.get());
    _log = catcher.messages();
    // A rejected root is deleted later: let that happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QmlDocument::~QmlDocument()
{
    _window.reset();
}

QString QmlDocument::url(const QString& fileName)
{
    return QUrl::fromLocalFile(QDir(QStringLiteral(QML_TEST_DOCUMENTS)).filePath(fileName))
        .toString();
}

QmlMainWindow* QmlDocument::root() const
{
    // The root element is a direct child of the window. The null name matches any object name, and
    // null is returned when no root was kept.
    return _window->findChild<QmlMainWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace QmlTesting
