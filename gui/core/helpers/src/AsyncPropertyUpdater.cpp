/*
 * Applies a property setter either directly or on the single thread of a pool, while the caller
 * waits in a nested event loop. The public update methods decide whether to run the setter at all
 * and where; runOnWorker puts a Change and a Runnable on its stack, starts the worker, and returns
 * only after the worker has let go of both. Events keep running during the wait, so another update
 * can start inside it; _running holds the waiting changes with the innermost one last. A failure
 * on the worker is carried back and thrown again in the caller.
 */
#include "Bench/AsyncPropertyUpdater.h"

#include "Bench/ElementRole.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertySetters.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>
#include <QEventLoop>
#include <QRunnable>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace Bench
{

// One change waiting on the worker: its own loop, watchdog and texts, so
// that a change started while it waits cannot end or report it.
class AsyncPropertyUpdater::Change
{
public:
    Change(PropertyElement& property, const Options& options)
        : property(property), title(options.title), text(options.text)
    {
    }

    PropertyElement& property;
    const QString title;
    const QString text;
    QEventLoop loop;
    QTimer watchdog;
    bool watched = false;                     // the watchdog hook ran
    std::unique_ptr<Poco::Exception> failure; // written by the worker before it ends the loop
    // Atomic because the waiting thread polls it while the worker sets it; the change must not be
    // destroyed before it is true.
    std::atomic<bool> finished{false};        // the worker touches the change no more
};

class AsyncPropertyUpdater::Runnable : public QRunnable
{
public:
    Runnable(const PropertySetterBase& setter, Change& change) : _setter(setter), _change(change)
    {
        // The runnable lives on runOnWorker's stack, so the pool must not delete it.
        setAutoDelete(false);
    }

    void run() override
    {
        _change.failure.reset();
        try
        {
            _setter.setOnWorker();
        }
        catch (const Poco::Exception& e)
        {
            // The clone keeps the concrete exception type, so that rethrow in runOnWorker raises
            // the same class the setter threw.
            _change.failure.reset(e.clone());
        }
        catch (const std::exception& e)
        {
            _change.failure = std::make_unique<Poco::Exception>(e.what());
        }
        catch (...)
        {
            _change.failure = std::make_unique<Poco::Exception>("Unknown error");
        }
        // Queued, so the end is not lost when the worker is done before the
        // loop starts; the change outlives the loop.
        QEventLoop* loop = &_change.loop;
        QMetaObject::invokeMethod(
            loop, [loop] { loop->exit(0); }, Qt::QueuedConnection);
        // Has to stay the last access to the change: once it is set, runOnWorker may return and
        // destroy it.
        _change.finished = true;
    }

private:
    const PropertySetterBase& _setter;
    Change& _change;
};

AsyncPropertyUpdater::AsyncPropertyUpdater(QObject* parent) : QObject(parent)
{
    // One thread runs the changes strictly one after another; a nested change queues until the
    // worker is free. The negative expiry keeps that thread alive between changes.
    _pool.setMaxThreadCount(1);
    _pool.setExpiryTimeout(-1);
}

AsyncPropertyUpdater::~AsyncPropertyUpdater()
{
    _pool.waitForDone();
}

void AsyncPropertyUpdater::update(ElementBase* element, const PropertySetterBase& setter,
                                  const Options& options)
{
    poco_check_ptr(element);
    if (!options.force && !setter.shouldSet())
        return;
    // Mode 0 asks the element about this property, mode 1 sends filters to the worker, and any
    // other mode sets directly.
    bool asynchronous = false;
    if (options.mode == 0)
        asynchronous =
            element->isAsynchronousProperty(setter.getProperty().getElementName().toStdString());
    else if (options.mode == 1)
        asynchronous = element->is(ElementType::Filter);
    if (asynchronous)
        runOnWorker(setter, options);
    else
        setter.set();
}

bool AsyncPropertyUpdater::update(ElementBase* element, const PropertySetterBase& setter,
                                  QString& error, const Options& options)
{
    try
    {
        update(element, setter, options);
        return true;
    }
    catch (const Poco::Exception& e)
    {
        // Caught before std::exception, its base, because displayText says more than what.
        // Exceptions of neither kind pass through.
        error = QString::fromStdString(e.displayText());
    }
    catch (const std::exception& e)
    {
        error = QString::fromUtf8(e.what());
    }
    return false;
}

bool AsyncPropertyUpdater::safeUpdate(ElementBase* element, const PropertySetterBase& setter,
                                      const Options& options)
{
    QString error;
    if (update(element, setter, error, options))
        return true;
    onUpdateError(setter.getProperty(), error);
    return false;
}

void AsyncPropertyUpdater::onWatchdogTimeout()
{
    // Reports for the innermost waiting change, and does nothing when none waits.
    if (!_running.empty())
        fireWatchdog(*_running.back());
}

void AsyncPropertyUpdater::runOnWorker(const PropertySetterBase& setter, const Options& options)
{
    PropertyElement& property = setter.getProperty();
    onStartAsyncUpdate(property);
    Change change(property, options);
    change.watchdog.setSingleShot(true);
    change.watchdog.setInterval(_watchdogTimeout);
    connect(&change.watchdog, &QTimer::timeout, this, [this, &change] { fireWatchdog(change); });
    _running.push_back(&change);
    change.watchdog.start();
    Runnable runnable(setter, change);
    _pool.start(&runnable);
    change.loop.exec(QEventLoop::AllEvents);
    // The worker ends the loop just before it lets go of the change; the
    // application quitting ends every loop sooner.
    while (!change.finished)
        QThread::yieldCurrentThread();
    change.watchdog.stop();
    _running.erase(std::find(_running.begin(), _running.end(), &change));
    onStopAsyncUpdate(property);
    // The setter announces the result, null meaning success, back on the calling thread and before
    // the rethrow, so a failed change is announced too.
    setter.announce(change.failure.get());
    if (change.failure)
        change.failure->rethrow();
}

void AsyncPropertyUpdater::fireWatchdog(Change& change)
{
    change.watchdog.stop();
    // The hook runs once per change, whether the change's own timer or onWatchdogTimeout comes
    // first.
    if (change.watched)
        return;
    change.watched = true;
    onUpdateWatchdog(change.property, change.title, change.text);
}

} // namespace Bench
