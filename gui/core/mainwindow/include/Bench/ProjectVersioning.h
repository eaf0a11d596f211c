// Keeps a copy of a project file before a save replaces it, in the user's own
// "versions" folder (readable by the user alone), named after the file and
// the time of the save. The file itself is never moved, so a failed save
// still finds it in place.
#pragma once

#include "Bench/Export.h"

#include <QDateTime>
#include <QString>

namespace Bench
{

class BENCH_CORE_API ProjectVersioning
{
public:
    explicit ProjectVersioning(const QString& folder = defaultFolder());

    // "versions" under the application's local data location.
    static QString defaultFolder();

    // "<base name>_<UTC time as yyyyMMddhhmmss>.flow".
    static QString copyName(const QString& path, const QDateTime& time);

    // Copies the file at path, replacing a copy of the same name; nothing when
    // no file is there. Returns the copy's path, or an empty text when no
    // copy was made (a failure is logged, never thrown).
    QString backup(const QString& path,
                   const QDateTime& time = QDateTime::currentDateTimeUtc()) const;

    const QString& getFolder() const { return _folder; }

private:
    QString _folder;
};

} // namespace Bench
