/*
 * Keeps autosaved projects below a root folder where each running instance has a folder of its
 * own, guarded by a lock file. The constructor creates and locks that folder, and getFilePath()
 * names the autosaves in it. Folders whose lock can be taken belong to no live instance:
 * findNewestOffer() searches them for something to restore and clean() empties them. An autosave
 * can have a note beside it that tells which project file it came from, and getOrigin() checks
 * that note before it hands out the path.
 */
#include "Bench/AutosaveStore.h"
#include "Bench/Common.h"
#include "Bench/ProjectTrust.h"

#include "Util/System/AtomicFileWriter.h"
#include "Util/System/ExceptionText.h"
#include "Util/System/RegularFile.h"

#include <Poco/Exception.h>

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <QtDebug>

namespace Bench
{

namespace
{

// Added to the folder's path, so the lock file stands beside the folder and not in it. Inside, it
// would keep rmdir() from removing an otherwise empty folder.
const QString LockSuffix = ".lock";
const QString OriginSuffix = ".origin";
// A path and a digest, with room to spare.
const qint64 MaxOriginSize = 64 * 1024;
// The note's last line when it knows what the file held; older notes are
// the path alone.
const QString DigestPrefix = "\nsha256 ";

QString autosavePattern()
{
    return Common::AutosaveBasename + "*." + Common::ProjectExtension;
}

QString originPathOf(const QString& autosave)
{
    return autosave + OriginSuffix;
}

// A failure is logged and not thrown, so a cleanup goes on with the next file.
void removeFile(const QString& path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        qWarning() << "[Autosave] Unable to remove" << path;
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
    // With QDir::Time the newest file comes first, which findNewestOffer() relies on. Links are
    // left out, so they are not offered for a restore.
    return QDir(folder).entryInfoList({autosavePattern()},
                                      QDir::Files | QDir::Hidden | QDir::NoSymLinks, order);
}

// What the restore reads from the autosave folder: whatever stands there,
// it is read without waiting and never through a link.
QByteArray readRestored(const QString& path, qint64 maxSize)
{
    return QByteArray::fromStdString(Util::System::RegularFile::read(
        path.toUtf8().toStdString(), Util::System::RegularFile::Links::Refuse,
        static_cast<std::uint64_t>(maxSize)));
}

void removeAutosaves(const QString& folder)
{
    // A name filter has to match the whole file name, so the notes, which end in the origin
    // suffix, need a pattern of their own.
    const QStringList patterns{autosavePattern(), autosavePattern() + OriginSuffix};
    for (const QFileInfo& file :
         QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden, QDir::Name))
        removeFile(file.absoluteFilePath());
}

} // namespace

AutosaveStore::AutosaveStore(const QString& root) : _root(QDir(root).absolutePath())
{
    _folder = _root + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkpath(_folder))
    {
        // Without a folder there is no lock either: _lock stays null and isLocked() tells the
        // caller so.
        qWarning() << "[Autosave] Unable to create the folder" << _folder;
        return;
    }
    _lock = makeLock(_folder);
    // A timeout of 0 tries once and does not wait. On failure the lock is dropped, which leaves
    // the store in the same unlocked state as a missing folder.
    if (!_lock->tryLock(0))
    {
        qWarning() << "[Autosave] Unable to lock the folder" << _folder;
        _lock.reset();
    }
}

AutosaveStore::~AutosaveStore()
{
    // Removes the folder only when it is empty. Autosaves that are still there keep it alive for a
    // later instance to find, and the lock is still held at this point because members are
    // destroyed after this body.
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

// Calls visit for each folder below the root, other than this store's own, whose lock can be taken
// at once. Folders of live instances are passed over, and each lock is released before the next
// folder is tried.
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
            // A default QFileInfo does not exist, so the first file found is taken as it is. After
            // that only a strictly newer file replaces it, and on equal times the earlier find
            // stays.
            if (!files.isEmpty() &&
                (!newest.exists() || files.first().lastModified() > newest.lastModified()))
                newest = files.first();
        });
    // With no autosave in a free folder this is still the default QFileInfo, so callers have to
    // test exists().
    return newest;
}

void AutosaveStore::clean() const
{
    // The own folder is emptied but not removed, since this store goes on writing there. The free
    // folders are removed as well, provided nothing else is left in them.
    removeAutosaves(_folder);
    forEachFreeFolder(
        [](const QString& folder)
        {
            removeAutosaves(folder);
            QDir().rmdir(folder);
        });
}

QString AutosaveStore::getProjectName(const QFileInfo& autosave)
{
    // Reverses getFilePath(). completeBaseName() cuts at the last dot only, so a project "my.v2"
    // comes back as "my.v2" and not as "my"; an unnamed project gives an empty name.
    return autosave.completeBaseName().mid(Common::AutosaveBasename.size());
}

QByteArray AutosaveStore::read(const QString& autosave)
{
    return readRestored(autosave, ProjectTrust::MaxFileSize);
}

// Writes the note for an autosave as the path, followed by a digest line if there is a digest. An
// origin without a file removes the note instead.
void AutosaveStore::setOrigin(const QString& autosave, const Origin& origin)
{
    const QString path = originPathOf(autosave);
    if (origin.file.isEmpty())
    {
        // Unlike removeFile() this throws, so a caller cannot go on to write a new autosave beside
        // a note that belongs to an old one.
        if (QFile::exists(path) && !QFile::remove(path))
            throw Poco::FileException("Unable to remove the file", path.toStdString());
        return;
    }
    QString note = origin.file;
    if (!origin.digest.isEmpty())
        note += DigestPrefix + origin.digest;
    Util::System::AtomicFileWriter::save(path.toStdString(), note.toUtf8().toStdString());
}

// Reads the note back and returns an empty origin when it is missing, unreadable or does not fit
// the autosave. A missing note is an ordinary case and is not logged.
AutosaveStore::Origin AutosaveStore::getOrigin(const QFileInfo& autosave)
{
    const QString path = originPathOf(autosave.absoluteFilePath());
    QString note;
    try
    {
        note = QString::fromUtf8(readRestored(path, MaxOriginSize));
    }
    catch (const Poco::FileNotFoundException&)
    {
        return {};
    }
    catch (...)
    {
        // The reason names the note: what stands there is never read.
        qWarning().noquote() << "[Autosave] Unreadable note:"
                             << QString::fromStdString(
                                    Util::System::describeException(std::current_exception()));
        return {};
    }
    Origin origin;
    origin.file = note;
    static const QRegularExpression digest("^[0-9a-f]{64}$");
    // The last prefix counts, and it is split off only when 64 lowercase hex digits follow. So
    // "/p/a.x", the prefix and a digest yield the file "/p/a.x" and the digest, while text without
    // a valid digest stays part of the path and has to pass the checks below.
    const int last = note.lastIndexOf(DigestPrefix);
    if (last >= 0 && digest.match(note.mid(last + DigestPrefix.size())).hasMatch())
    {
        origin.file = note.left(last);
        origin.digest = note.mid(last + DigestPrefix.size());
    }
    const QFileInfo file(origin.file);
    const QString name = getProjectName(autosave);
    // The path has to be absolute, have the project extension, carry the autosave's own project
    // name and lie in an existing folder. The file itself need not exist, so a project deleted
    // since then still has an origin.
    if (!file.isAbsolute() || file.suffix() != Common::ProjectExtension ||
        file.completeBaseName() != name || !QFileInfo(file.absolutePath()).isDir())
    {
        qWarning().noquote() << "[Autosave] The note" << path << "names no file of project" << name;
        return {};
    }
    return {file.absoluteFilePath(), origin.digest};
}

void AutosaveStore::remove(const QString& autosave)
{
    removeFile(autosave);
    removeFile(originPathOf(autosave));
}

} // namespace Bench
