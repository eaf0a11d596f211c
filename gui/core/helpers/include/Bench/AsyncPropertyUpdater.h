// Makes one property change, either at once or on a worker thread while the
// GUI thread keeps handling events in a local loop; a watchdog tells when the
// change runs late. Subclasses show what the user sees through four hooks.
// GUI thread only: the worker makes only the engine half of a change; the
// hooks, the element's announcement and any rethrow happen on the GUI thread.
// An update started by an event while another one waits nests: each has its
// own loop and watchdog.
#pragma once

#include "Bench/Export.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <vector>

namespace Bench
{

class ElementBase;
class PropertyElement;
class PropertySetterBase;

class BENCH_CORE_API AsyncPropertyUpdater : public QObject
{
    Q_OBJECT

public:
    static const int DefaultWatchdogTimeout = 500; // milliseconds

    struct Options
    {
        Options() : mode(0), force(false) {}

        // 0: asynchronous when the element declares the property so; 1: for
        // every property of a block; any other value: never.
        int mode;
        // Set even when the setter says there is nothing to do.
        bool force;
        // Handed to the watchdog hook.
        QString title;
        QString text;
    };

    explicit AsyncPropertyUpdater(QObject* parent);
    ~AsyncPropertyUpdater() override;

    void setWatchdogTimeout(int ms) { _watchdogTimeout = ms; }
    int getWatchdogTimeout() const { return _watchdogTimeout; }

    // Exceptions of the change reach the caller; element is the owner of the
    // setter's property.
    void update(ElementBase* element, const PropertySetterBase& setter,
                const Options& options = Options());
    // False with the failure's text in error.
    bool update(ElementBase* element, const PropertySetterBase& setter, QString& error,
                const Options& options = Options());
    // False after handing the failure's text to onUpdateError.
    bool safeUpdate(ElementBase* element, const PropertySetterBase& setter,
                    const Options& options = Options());

    // Whether a change waits on the worker (counting nested ones).
    bool isUpdating() const { return !_running.empty(); }

public slots:
    // The watchdog hook of the innermost running change; nothing when idle.
    void onWatchdogTimeout();

protected:
    virtual void onStartAsyncUpdate(PropertyElement& property) = 0;
    virtual void onStopAsyncUpdate(PropertyElement& property) = 0;
    virtual void onUpdateWatchdog(PropertyElement& property, const QString& title,
                                  const QString& text) = 0;
    virtual void onUpdateError(PropertyElement& property, const QString& message) = 0;

private:
    class Change;
    class Runnable;

    void runOnWorker(const PropertySetterBase& setter, const Options& options);
    void fireWatchdog(Change& change);

    QThreadPool _pool; // one thread, kept alive
    int _watchdogTimeout = DefaultWatchdogTimeout;
    std::vector<Change*> _running; // changes waiting on the worker, innermost last
};

} // namespace Bench
