// The user's word on project files: which files may run the code they hold,
// remembered per canonical path with the SHA-256 of the file's bytes, and of
// every file the project's code comes from (the libraries they bring
// included), in the shared trust store, so that a file another program
// changed is asked about again. The open project's recorded files are
// checked again as they load (Util::System::CodeTrust); files its running
// code reaches are recorded with it the first time. The application's own
// samples and templates are trusted, and so is every file when the program
// was started with --trust. GUI thread only: what a flow worker records
// reaches the store by a queued call.
#pragma once

#include "Bench/Export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Bench
{

class ElementBase;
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
    // The user's word on bytes the caller read from path its own way.
    static File open(const QString& path, QByteArray bytes);

    // The SHA-256 of a file's bytes, as read for loading.
    static QString digestOf(const QByteArray& bytes);
    // The project file alone: see untrustedCode for the files of its code.
    static bool isTrusted(const QString& path, const QString& digest);
    // Whether the user trusted the project file at path once, whatever its
    // bytes are now.
    static bool wasTrusted(const QString& path);
    // The project file alone; the files of its code keep what was recorded.
    static void remember(const QString& path, const QString& digest);
    // Reads the file; Poco::FileException when it cannot.
    static void rememberFile(const QString& path);
    // Reads the file and records it with the files of the project's code as
    // they are now.
    static void rememberProject(const QString& path, const Project& project);
    // Records the files of the project's code as they are now for the
    // project file at path, with the files the open project's code reached
    // as they first loaded (as they are now for one reported changed).
    static void rememberCode(const QString& path, const Project& project);
    // The files of the project's code, loaded from path, that the user's
    // trust does not cover: changed, new, or never recorded with it. Empty
    // for a file trusted without a look (coversEverything).
    static QStringList untrustedCode(const QString& path, const Project& project);
    // The files the project's code comes from, as the trust records them:
    // those its elements name and the libraries each library brings.
    static QStringList codeFilesOf(const Project& project, const QString& folder);
    // The files of elements imported from the project file at path, as they
    // load in the project of folder, that the trust of that file does not
    // cover. Those it covers are checked as they load from now on.
    static QStringList untrustedImport(const QString& path, const QList<ElementBase*>& elements,
                                       const QString& folder);
    // From now on the files of the trusted project at path are checked as
    // they load, against what its trust recorded, and files its running code
    // reaches are recorded with it. An empty path, or one trusted without a
    // look: nothing is checked.
    static void follow(const QString& path);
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
    // code as they are now (a file its code reached keeps what was recorded
    // unless it was reported changed), its code may run from now on, and
    // its exported script runs at once (again, where a changed file stopped
    // its run).
    static void grant(const Project& project, const QString& path, const QString& digest);

    // The files of the open project's code found changed since its trust
    // (Util::System::CodeTrust), which keep it restricted until the user
    // trusts it again; empty while it is trusted.
    static QStringList changedCode();

    // --trust: the files this process opens are trusted.
    static void setTrustEverything(bool trusted);
    static bool getTrustEverything();

    static const qint64 MaxFileSize;
};

} // namespace Bench
