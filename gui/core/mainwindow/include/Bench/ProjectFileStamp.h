// What a project file held when the window last read or wrote it, kept as
// the SHA-256 of those bytes, so that a save can tell whether another
// program changed the file since. The bytes decide, not the file's time or
// size: a touch, or a copy that keeps the bytes, is no change; a change
// that keeps the size and the time is one.
#pragma once

#include "Bench/Export.h"

#include <QString>

namespace Bench
{

class BENCH_CORE_API ProjectFileStamp
{
public:
    // Of no file.
    ProjectFileStamp() = default;
    // Of the file at path (its links resolved), which held bytes of that digest.
    ProjectFileStamp(const QString& path, const QString& digest);
    // Of the file as it is now; one that cannot be read matches nothing.
    static ProjectFileStamp ofFile(const QString& path);

    // The digest when the stamp is of the file at path, else empty.
    QString getDigestOf(const QString& path) const;
    // Whether writing path now would replace bytes other than the stamped
    // ones: those of a file the stamp is not of, or of one that changed
    // (also into something that is not a regular file). Where nothing is
    // any more, nothing is lost: false.
    bool isChangedAt(const QString& path) const;

private:
    QString _path; // canonical; empty for no file
    QString _digest;
};

} // namespace Bench
