#include "Bench/AutosaveStore.h"
#include "Bench/Common.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QUuid>
#include <QtDebug>


namespace Bench
{

namespace
{

const QString LockSuffix = ".lock";

QString autosavePattern()
{
    return Common::AutosaveBasename + "*." + Common::ProjectExtension;
}

QString lockPathOf(const QString& folder)
{
    return folder + LockSuffix;
}

// Only a lock whose owner is gone counts as free: a live instance keeps its
// lock however old it is.
std::unique_ptr<QLockFile> makeLock(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(lockPathOf(folder));
    lock->setStaleLockTime(0);
    return lock;
}

QFileInfoList autosavesIn(const QString& folder, QDir::SortFlags order)
{
    return QDir(folder).entryInfoList({autosavePattern()}, QDir::Files | QDir::Hidden, order);
}

void removeAutosaves(const QString& folder)
{
    for (const QFileInfo& file : autosavesIn(folder, QDir::Name))
        if (!QFile::remove(file.absoluteFilePath()))
            qWarning() << "[Autosave] Unable to remove" << file.absoluteFilePath();
}

} // namespace

AutosaveStore::AutosaveStore(const QString& root) : _root(QDir(root).absolutePath())
{
    _folder = _root + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkpath(_folder))
    {
        qWarning() << "[Autosave] Unable to create the folder" << _folder;
        return;
    }
    _lock = makeLock(_folder);
    if (!_lock->tryLock(0))
    {
        qWarning() << "[Autosave] Unable to lock the folder" << _folder;
        _lock.reset();
    }
}

AutosaveStore::~AutosaveStore()
{
    QDir().rmdir(_folder);
}

QString AutosaveStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/autosave";
}

bool AutosaveStore::isLocked() const
{
    return _lock && _lock->isLocked();
}

QString AutosaveStore::getFilePath(const QString& projectName) const
{
    return _folder + "/" + Common::AutosaveBasename + projectName + "." + Common::ProjectExtension;
}

void AutosaveStore::forEachFreeFolder(const std::function<void(const QString&)>& visit) const
{
    const QFileInfoList folders = QDir(_root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders)
    {
        const QString path = folder.absoluteFilePath();
        if (path == _folder)
            continue;
        // Held during the visit, so another instance never sees half a clean.
        auto lock = makeLock(path);
        if (lock->tryLock(0))
            visit(path);
    }
}

QFileInfo AutosaveStore::findNewestOffer() const
{
    QFileInfo newest;
    forEachFreeFolder(
        [&newest](const QString& folder)
        {
            const QFileInfoList files = autosavesIn(folder, QDir::Time);
            if (!files.isEmpty() &&
                (!newest.exists() || files.first().lastModified() > newest.lastModified()))
                newest = files.first();
        });
    return newest;
}

void AutosaveStore::clean() const
{
    removeAutosaves(_folder);
    forEachFreeFolder(
        [](const QString& folder)
        {
            removeAutosaves(folder);
            QDir().rmdir(folder);
        });
}

} // namespace Bench
