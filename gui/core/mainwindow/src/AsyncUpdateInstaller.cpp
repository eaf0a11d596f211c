/*
 * Runs the client's applyUpdates() on a worker thread and keeps the outcome in _result. Poco and
 * standard exceptions are logged and turned into a false result, so they do not leave the thread.
 */
#include "Bench/AsyncUpdateInstaller.h"
#include "Bench/UpdaterClient.h"

#include <Poco/Exception.h>

#include <QDebug>

namespace Bench
{

AsyncUpdateInstaller::AsyncUpdateInstaller(UpdaterClient* client, QObject* parent)
    : QThread(parent), _client(client)
{
}

AsyncUpdateInstaller::~AsyncUpdateInstaller()
{
    // Blocks until run() has returned, because a QThread must not be destroyed while its thread
    // runs.
    wait();
}

void AsyncUpdateInstaller::run()
{
    try
    {
        // A null client gives false without a call.
        _result = _client && _client->applyUpdates();
    }
    catch (const Poco::Exception& e)
    {
        qWarning().noquote() << "Applying updates failed:"
                             << QString::fromStdString(e.displayText());
        _result = false;
    }
    catch (const std::exception& e)
    {
        qWarning().noquote() << "Applying updates failed:" << e.what();
        _result = false;
    }
}

} // namespace Bench
