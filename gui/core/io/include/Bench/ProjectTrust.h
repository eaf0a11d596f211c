// The user's word on project files: which files may run the code they hold,
// remembered per canonical path with the SHA-256 of the file's bytes, and of
// every file the project's code comes from, in the shared trust store, so
// that a file another program changed is asked about again. The
// application's own samples and templates are trusted, and so is every file
// when the program was started with --trust. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
    // The project file alone: see untrustedCode for the files of its code.
    static bool isTrusted(const QString& path, const QString& digest);
    // The project file alone; the files of its code keep what was recorded.
    static void remember(const QString& path, const QString& digest);
    // Reads the file; Poco::FileException when it cannot.
    static void rememberFile(const QString& path);
    // Reads the file and records it with the files of the project's code as
    // they are now.
    static void rememberProject(const QString& path, const Project& project);
    // Records the files of the project's code as they are now for the
    // project file at path.
    static void rememberCode(const QString& path, const Project& project);
    // The files of the project's code, loaded from path, that the user's
    // trust does not cover: changed, new, or never recorded with it. Empty
    // for a file trusted without a look (coversEverything).
    static QStringList untrustedCode(const QString& path, const Project& project);
    // --trust, or a shipped sample or template: nothing of it is looked at.
    static bool coversEverything(const QString& path);
    // The SHA-256 of a file's bytes, read in pieces; empty for a file that
    // does not exist, "unreadable" for one that cannot be read.
    static QString digestOfFile(const QString& path);

    // The one path a project is known by: links and dots resolved.
    static QString canonicalPath(const QString& path);
    // The file's bytes, at most MaxFileSize of them; Poco::FileException
    // when it cannot be read, Poco::DataFormatException when it is larger.
    static QByteArray readFile(const QString& path);

    // The user trusts the open project: its file (when path is given) is
    // remembered with the digest it was loaded with and the files of its
    // code as they are now, its code may run from now on, and its exported
    // script runs at once.
    static void grant(const Project& project, const QString& path, const QString& digest);

    // --trust: the files this process opens are trusted.
    static void setTrustEverything(bool trusted);
    static bool getTrustEverything();

    static const qint64 MaxFileSize;
};

} // namespace Bench
