// A document of the QML tests folder loaded into a fresh QMainWindow, with
// what the loader logged. The window (and with it the element tree) goes
// before the engine.
#pragma once

#include "QmlWidgetsAndLayouts/QmlWindowElements.h"

#include <QMainWindow>
#include <QQmlEngine>
#include <QStringList>

#include <functional>
#include <memory>

namespace QmlTesting
{

// Collects Qt's log messages while it lives, as "<level>: <text>".
class LogCatcher
{
public:
    LogCatcher();
    ~LogCatcher();
    QStringList messages() const;
};

class QmlDocument
{
public:
    // Context properties, such as models, must be set through setup before the
    // document is created.
    explicit QmlDocument(const QString& fileName,
                         const std::function<void(QQmlEngine&)>& setup = {});
    ~QmlDocument();

    static QString url(const QString& fileName);

    bool isLoaded() const { return _loaded; }
    QStringList log() const { return _log; }
    QMainWindow& window() { return *_window; }
    // The element tree's root; null when nothing was built.
    QmlMainWindow* root() const;

    // The element named objectName in the document.
    template <class T> T* element(const QString& objectName) const
    {
        QmlMainWindow* top = root();
        if (top && top->objectName() == objectName)
            return qobject_cast<T*>(top);
        return top ? top->findChild<T*>(objectName) : nullptr;
    }
    // The toolkit object of that element.
    template <class T> T* object(const QString& objectName) const
    {
        auto* wrapper = element<QmlAbstractWrapperBase>(objectName);
        return wrapper ? qobject_cast<T*>(wrapper->getObject()) : nullptr;
    }

private:
    QQmlEngine _engine;
    std::unique_ptr<QMainWindow> _window;
    bool _loaded = false;
    QStringList _log;
};

} // namespace QmlTesting
