#include "Bench/UpdaterClient.h"

#include <QMutexLocker>
#include <QProcess>

namespace Bench
{

UpdaterClient::UpdaterClient(QObject* parent, bool readSettings) : QObject(parent)
{
    Q_UNUSED(readSettings)
}

UpdaterClient::~UpdaterClient() = default;

void UpdaterClient::setPendingArtifacts(const QList<Artifact>& artifacts)
{
    QMutexLocker lock(&_mutex);
    _pending = artifacts;
}

void UpdaterClient::setInstalling(bool installing)
{
    QMutexLocker lock(&_mutex);
    _installing = installing;
}

bool UpdaterClient::applyNewVersion()
{
    const QString installer = getUpdatePath();
    return !installer.isEmpty() && QProcess::startDetached(installer, {});
}

bool UpdaterClient::applyUpdates()
{
    QMutexLocker lock(&_mutex);
    while (!_pending.isEmpty())
    {
        if (!_pending.first().installable)
            return false;
        _pending.removeFirst();
    }
    return true;
}

QString UpdaterClient::getChangelog() const
{
    QMutexLocker lock(&_mutex);
    QString changelog;
    for (const Artifact& artifact : _pending)
        changelog += artifact.changelog;
    return changelog;
}

QString UpdaterClient::getUpdatePath() const
{
    QMutexLocker lock(&_mutex);
    return _pending.isEmpty() ? QString() : _pending.first().installPath;
}

bool UpdaterClient::firstIs(const char* name) const
{
    QMutexLocker lock(&_mutex);
    return !_pending.isEmpty() && _pending.first().name == QLatin1String(name);
}

bool UpdaterClient::hasUpdate() const
{
    return firstIs("bench-update");
}

bool UpdaterClient::hasNewVersion() const
{
    return firstIs("bench-bundle");
}

bool UpdaterClient::isInstalling() const
{
    QMutexLocker lock(&_mutex);
    return _installing;
}

void UpdaterClient::restart() {}

} // namespace Bench
