// The user's word on project files: which files may run the code they hold,
// remembered per canonical path with the SHA-256 of the file's bytes in the
// user's settings, so that a file another program changed is asked about
// again. The application's own samples and templates are trusted, and so is
// every file when the program was started with --trust. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QByteArray>
#include <QString>

namespace Bench
{

class Project;

class BENCH_CORE_API ProjectTrust
{
public:
    // A file read for loading, and the user's word on those very bytes.
    struct File
    {
        QByteArray bytes;
        QString digest;
        bool trusted = false;
    };
    // Raises what readFile raises.
    static File open(const QString& path);

    // The SHA-256 of a file's bytes, as read for loading.
    static QString digestOf(const QByteArray& bytes);
    static bool isTrusted(const QString& path, const QString& digest);
    static void remember(const QString& path, const QString& digest);
    // Reads the file; Poco::FileException when it cannot.
    static void rememberFile(const QString& path);
    // The file's bytes, at most MaxFileSize of them; Poco::FileException
    // when it cannot be read, Poco::DataFormatException when it is larger.
    static QByteArray readFile(const QString& path);

    // The user trusts the open project: its file (when path is given) is
    // remembered with the digest it was loaded with, its code may run from
    // now on, and its exported script runs at once.
    static void grant(const Project& project, const QString& path, const QString& digest);

    // --trust: the files this process opens are trusted.
    static void setTrustEverything(bool trusted);
    static bool getTrustEverything();

    static const qint64 MaxFileSize;
};

} // namespace Bench
