// Where this instance's autosaves live: a folder of its own under the user's
// "autosave" folder, held by a lock file beside it for as long as the store
// lives. Other instances never offer or remove the autosaves of a folder
// whose lock is held; the folder of an instance that died (its lock free) is
// offered at the next start and cleaned. Beside an autosave of a project
// that has a file of its own, a note names that file and what it held when
// the project last read or wrote it, so that a restore saves where the
// project came from and can tell whether another program changed it since.
// What the restore reads is read only when it is a regular file, never
// through a link, without waiting. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

namespace Bench
{

class BENCH_CORE_API AutosaveStore
{
public:
    // Makes and locks a new instance folder under root. When that fails the
    // store still answers with paths there, so the write reports the failure.
    explicit AutosaveStore(const QString& root = defaultRoot());
    AutosaveStore(const AutosaveStore&) = delete;
    AutosaveStore& operator=(const AutosaveStore&) = delete;
    // Removes the own folder when it is empty, then frees the lock.
    ~AutosaveStore();

    // "autosave" under the application's local data location.
    static QString defaultRoot();

    const QString& getRoot() const { return _root; }
    const QString& getFolder() const { return _folder; }
    bool isLocked() const;
    // "~" + name + ".flow" in the own folder; "~.flow" for a project without a name.
    QString getFilePath(const QString& projectName) const;

    // The newest "~*.flow" of the folders whose lock is free (never the own
    // one, never a link); a null info when there is none.
    QFileInfo findNewestOffer() const;
    // Removes the "~*.flow" files (and their notes) of the own folder and of
    // every folder whose lock is free, then those folders when empty.
    // Failures are skipped.
    void clean() const;

    // The project name an autosave restores: its base name without the "~".
    static QString getProjectName(const QFileInfo& autosave);
    // The bytes of an autosave to restore; Poco::FileException naming it
    // when it is not a regular file or cannot be read,
    // Poco::DataFormatException when it is too large for a project.
    static QByteArray read(const QString& autosave);

    // What a note says: the project's own file and the SHA-256 of the bytes
    // the project last read from or wrote to it (empty when not known: a
    // note of an older version, or a file the project never saw).
    struct Origin
    {
        QString file;
        QString digest;
    };
    // Notes the project's own file beside the autosave; an empty file
    // removes the note. Poco::FileException when it cannot.
    static void setOrigin(const QString& autosave, const Origin& origin);
    // What an autosave's note says, when its file is an absolute ".flow"
    // path of the autosave's project name in a folder that exists; empty
    // when there is no note, it is not a regular file or it names no such
    // file (logged, naming the note, never what it holds).
    static Origin getOrigin(const QFileInfo& autosave);
    // Removes an autosave and its note. Failures are logged.
    static void remove(const QString& autosave);

private:
    // Every folder but the own one whose lock could be taken, locked meanwhile.
    void forEachFreeFolder(const std::function<void(const QString&)>& visit) const;

    QString _root;
    QString _folder;
    std::unique_ptr<QLockFile> _lock;
};

} // namespace Bench
