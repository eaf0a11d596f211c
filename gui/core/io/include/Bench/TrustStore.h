// Where the user's word on project files is kept: one settings file of its
// own, shared by the editor, the player and the console tools, so that a
// project trusted in one is trusted in the others. Entries are keyed by the
// digest of the project's canonical path; each holds the SHA-256 of the
// project file and, once trusted with them, of the files its code comes
// from. Entries the editor or the player kept in their own settings before
// are still read (the project file only). GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QMap>
#include <QString>

namespace Bench
{

class BENCH_CORE_API TrustStore
{
public:
    struct Entry
    {
        QString digest;
        // The absolute path of each code file and its digest (empty for a
        // file that was absent); none for an entry of the project file only.
        QMap<QString, QString> code;
    };

    // False when the key has no entry.
    static bool find(const QString& key, Entry& entry);
    // Leaves the code files of the entry as they were.
    static void setDigest(const QString& key, const QString& digest);
    static void setCode(const QString& key, const QMap<QString, QString>& code);
    // Records one more code file (or its new digest) with the entry.
    static void addCode(const QString& key, const QString& path, const QString& digest);

    // The settings file, for the user's eyes and the tests.
    static QString getFileName();
};

} // namespace Bench
