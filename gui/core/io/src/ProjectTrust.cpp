/*
 * Decides whether a project file and the code it brings may be used, by comparing SHA-256 digests
 * with those kept in TrustStore under a key made from the project's canonical path. Opening a file
 * yields its bytes, digest and verdict together; granting trust stores the digests, then follow()
 * hands the stored ones to CodeTrust, which checks code files as they load. Digests recorded
 * during loading come back through a listener and are added to the store on the GUI thread. The
 * switch for trusting everything and the followed path are shared by the whole process, so one
 * project is followed at a time.
 */
#include "Bench/ProjectTrust.h"
#include "Bench/HelpEngine.h"
#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/TrustStore.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/System/CodeTrust.h"
#include "Util/System/ElfDependencies.h"
#include "Util/System/Sha256.h"

#include <Poco/Exception.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Bench
{

namespace
{

using Util::System::CodeTrust;

// Process-wide switch read through coversEverything(). Changing it acts at once on isTrusted() and
// untrustedCode(), but a tracking already begun by follow() stays as it is until follow() or
// grant() is called again.
bool trustEverything = false;
// The canonical path of the project whose code files are checked as they
// load; empty when none is.
QString followed;
// The number of the listener registered with CodeTrust; 0 means that none is registered yet.
int recordListener = 0;

QString canonical(const QString& path)
{
    return ProjectTrust::canonicalPath(path);
}

// Paths hold '/', which QSettings reads as groups: the key is the path's digest.
QString keyOf(const QString& path)
{
    return ProjectTrust::digestOf(canonical(path).toUtf8());
}

// The folder is that of the canonical path, so a project opened through a symbolic link resolves
// its code beside the real file. An empty path gives an empty folder; otherwise it would turn into
// the current directory.
QString folderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(canonical(path)).absolutePath();
}

// In the application's samples or templates folder, at any depth.
bool isShipped(const QString& path)
{
    const QString application = HelpEngine::getApplicationDirectory();
    // An empty name must stop here, since QDir would take it for the current directory and count
    // whatever lies in its samples folder as shipped.
    if (application.isEmpty())
        return false;
    const QString file = canonical(path);
    for (const char* folder : {"samples", "templates"})
    {
        const QString root = QFileInfo(QDir(application).filePath(folder)).canonicalFilePath();
        // Both sides are canonical, so links and ".." cannot make a file look as if it were
        // inside. The added "/" keeps the match to whole folder names: "/app/samples-old/a" does
        // not start with "/app/samples/".
        if (!root.isEmpty() && file.startsWith(root + "/"))
            return true;
    }
    return false;
}

CodeTrust::Digests toDigests(const QMap<QString, QString>& code)
{
    CodeTrust::Digests digests;
    for (auto file = code.begin(); file != code.end(); ++file)
        digests[file.key().toStdString()] = file.value().toStdString();
    return digests;
}

// The files and the libraries each library brings; a file that cannot be
// read as a library brings none (its own digest tells a change).
QStringList withLibrariesBrought(const QStringList& files)
{
    // The loop runs over the given files while the additions go to a copy, so the list is not
    // changed under its own iteration. Added paths are normalised and checked against the list, so
    // a library brought by two files appears once.
    QStringList all = files;
    for (const QString& file : files)
    {
        std::vector<std::string> brought;
        try
        {
            brought = Util::System::ElfDependencies::of(file.toStdString());
        }
        catch (const Poco::Exception&)
        {
            continue;
        }
        for (const std::string& library : brought)
        {
            const QString path = QString::fromStdString(CodeTrust::normalPath(library));
            if (!all.contains(path))
                all.append(path);
        }
    }
    return all;
}

// What a flow worker recorded, stored by the GUI thread, for the project
// that is still followed with that very digest.
void storeRecorded(const std::string& path, const std::string& digest)
{
    if (followed.isEmpty())
        return;
    // The digest is compared again because the call was queued: meanwhile another project may be
    // followed or the file recorded anew, and an outdated record must not enter the store.
    const CodeTrust::Digests tracked = CodeTrust::getTracked();
    const auto found = tracked.find(path);
    if (found != tracked.end() && found->second == digest)
        TrustStore::addCode(keyOf(followed), QString::fromStdString(path),
                            QString::fromStdString(digest));
}

// Registers the listener once per process; follow() can call this each time. The listener stays
// when following stops, and storeRecorded() then does nothing because the followed path is empty.
void listenForRecords()
{
    if (recordListener)
        return;
    recordListener = CodeTrust::addFileListener(
        [](const CodeTrust::FileEvent& event)
        {
            QCoreApplication* application = QCoreApplication::instance();
            if (event.kind != CodeTrust::FileEvent::Recorded || !application)
                return;
            // The event may arrive on a worker's thread, while the store and the followed path
            // belong to the GUI thread, hence the queued call. Path and digest are copied into the
            // lambda because the event is only a reference and the call runs later.
            QMetaObject::invokeMethod(
                application,
                [path = event.path, digest = event.digest] { storeRecorded(path, digest); },
                Qt::QueuedConnection);
        });
}

} // namespace

// The limit is 536870912 bytes. The cast to qint64 comes first so that the product is computed in
// 64 bits; a file of exactly this size is still accepted.
const qint64 ProjectTrust::MaxFileSize = qint64(512) * 1024 * 1024;

ProjectTrust::File ProjectTrust::open(const QString& path)
{
    return open(path, readFile(path));
}

// The digest is taken from the very bytes that are returned, so the verdict holds for what the
// caller goes on to parse, even if the file on disk changes meanwhile.
ProjectTrust::File ProjectTrust::open(const QString& path, QByteArray bytes)
{
    File file;
    file.bytes = std::move(bytes);
    file.digest = digestOf(file.bytes);
    file.trusted = isTrusted(path, file.digest);
    return file;
}

QString ProjectTrust::digestOf(const QByteArray& bytes)
{
    return QString::fromStdString(
        Util::System::Sha256::of(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// An empty digest matches nothing, which matters because an entry may hold code digests without
// one for the project file itself.
bool ProjectTrust::isTrusted(const QString& path, const QString& digest)
{
    if (coversEverything(path))
        return true;
    TrustStore::Entry entry;
    return !digest.isEmpty() && TrustStore::find(keyOf(path), entry) && entry.digest == digest;
}

// Tells a project that was trusted once, perhaps with other content, from one never trusted.
// Unlike isTrusted(), it looks only at the store, not at the switch or the shipped folders.
bool ProjectTrust::wasTrusted(const QString& path)
{
    TrustStore::Entry entry;
    return TrustStore::find(keyOf(path), entry) && !entry.digest.isEmpty();
}

void ProjectTrust::remember(const QString& path, const QString& digest)
{
    TrustStore::setDigest(keyOf(path), digest);
}

void ProjectTrust::rememberFile(const QString& path)
{
    remember(path, digestOf(readFile(path)));
}

// The project file is read first; if that throws, the code digests are not stored either.
void ProjectTrust::rememberProject(const QString& path, const Project& project)
{
    rememberFile(path);
    rememberCode(path, project);
}

// Collects the digests to store from two sources. Files the project names are hashed as they are
// now; files merely reached by its code keep their earlier digest. If "a.lua" is named it gets
// today's digest, while a "b.so" first loaded with digest X keeps X unless it was reported
// changed.
void ProjectTrust::rememberCode(const QString& path, const Project& project)
{
    QMap<QString, QString> code;
    for (const QString& file : codeFilesOf(project, folderOf(path)))
        code.insert(file, digestOfFile(file));
    // Files the code reached keep the digest they were first loaded with:
    // trusting the project is no look at them. One reported changed was
    // named to the user, who trusts it as it is now.
    TrustStore::Entry entry;
    TrustStore::find(keyOf(path), entry);
    QMap<QString, QString> reached = entry.code;
    // What the open project's code reached so far, wherever it is saved to.
    if (CodeTrust::isTracking())
        for (const auto& [file, digest] : CodeTrust::getTracked())
            reached.insert(QString::fromStdString(file), QString::fromStdString(digest));
    const std::vector<std::string> changed = CodeTrust::getChanged();
    for (auto file = reached.begin(); file != reached.end(); ++file)
    {
        // Files already hashed above keep that digest, and files that no longer exist drop out of
        // the record.
        if (code.contains(file.key()) || !QFileInfo::exists(file.key()))
            continue;
        const bool named =
            std::find(changed.begin(), changed.end(), file.key().toStdString()) != changed.end();
        code.insert(file.key(), named ? digestOfFile(file.key()) : file.value());
    }
    TrustStore::setCode(keyOf(path), code);
}

// Returns the files to ask about: those without a record and those whose digest differs from it. A
// project with no entry leaves the record empty, so all its code files are returned.
QStringList ProjectTrust::untrustedCode(const QString& path, const Project& project)
{
    if (coversEverything(path))
        return {};
    TrustStore::Entry entry;
    TrustStore::find(keyOf(path), entry);
    QStringList untrusted;
    for (const QString& file : codeFilesOf(project, folderOf(path)))
    {
        const auto recorded = entry.code.constFind(file);
        if (recorded == entry.code.constEnd() || *recorded != digestOfFile(file))
            untrusted.append(file);
    }
    return untrusted;
}

QStringList ProjectTrust::codeFilesOf(const Project& project, const QString& folder)
{
    return withLibrariesBrought(ProjectCode::filesOf(project, folder));
}

// Judges the code of elements imported from the project at path by that project's own record.
// Files the open project already tracks with the same digest need no question.
QStringList ProjectTrust::untrustedImport(const QString& path, const QList<ElementBase*>& elements,
                                          const QString& folder)
{
    TrustStore::Entry entry;
    const bool everything = coversEverything(path);
    if (!everything)
        TrustStore::find(keyOf(path), entry);
    const CodeTrust::Digests tracked = CodeTrust::getTracked();
    QStringList untrusted;
    CodeTrust::Digests covered;
    for (const QString& file : withLibrariesBrought(ProjectCode::filesOf(elements, folder)))
    {
        const QString digest = digestOfFile(file);
        const auto own = tracked.find(file.toStdString());
        if (own != tracked.end() && QString::fromStdString(own->second) == digest)
            continue;
        const auto recorded = entry.code.constFind(file);
        if (everything || (recorded != entry.code.constEnd() && *recorded == digest))
            covered[file.toStdString()] = digest.toStdString();
        else
            untrusted.append(file);
    }
    // Approved files join the open project's tracked digests, so that they pass the check when the
    // imported elements load them. The files returned are left out of this.
    if (CodeTrust::isTracking())
        CodeTrust::addTracked(covered);
    return untrusted;
}

// Makes path the project whose code is checked on loading. No path, or one that is covered
// entirely, ends the tracking instead.
void ProjectTrust::follow(const QString& path)
{
    if (path.isEmpty() || coversEverything(path))
    {
        followed.clear();
        CodeTrust::untrack();
        return;
    }
    followed = canonical(path);
    TrustStore::Entry entry;
    TrustStore::find(keyOf(path), entry);
    CodeTrust::track(toDigests(entry.code));
    listenForRecords();
}

bool ProjectTrust::coversEverything(const QString& path)
{
    return trustEverything || isShipped(path);
}

// Gives an empty string for a missing file and the word "unreadable" for one that cannot be opened
// or hashed, so callers need no exception handling and can tell both from a real digest. The file
// is hashed through its handle, so the limit of readFile() does not apply.
QString ProjectTrust::digestOfFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    try
    {
        return QString::fromStdString(
            Util::System::Sha256::ofDescriptor(file.handle(), path.toStdString()));
    }
    catch (const Poco::Exception&)
    {
        return "unreadable";
    }
}

QString ProjectTrust::canonicalPath(const QString& path)
{
    const QString found = QFileInfo(path).canonicalFilePath();
    // Qt returns an empty canonical path for a file that does not exist; the absolute path then
    // stands in, so a project not yet saved still has a usable key.
    return found.isEmpty() ? QFileInfo(path).absoluteFilePath() : found;
}

QByteArray ProjectTrust::readFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw Poco::FileNotFoundException(path.toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw Poco::FileAccessDeniedException(path.toStdString());
    const auto tooLarge = [&path]
    {
        return Poco::DataFormatException("'" + path.toStdString() + "' is larger than " +
                                         std::to_string(MaxFileSize / (1024 * 1024)) + " MB");
    };
    if (file.size() > MaxFileSize)
        throw tooLarge();
    QByteArray bytes = file.readAll();
    // Checked again after reading, because the file may have grown since the first check or have
    // reported no true size. The first check avoids loading a file known to be too large.
    if (bytes.size() > MaxFileSize)
        throw tooLarge();
    // readAll() returns what it got even when reading failed, so without this test a truncated
    // file would be hashed and parsed as if complete.
    if (file.error() != QFile::NoError)
        throw Poco::ReadFileException(path.toStdString() + ": " + file.errorString().toStdString());
    return bytes;
}

void ProjectTrust::grant(const Project& project, const QString& path, const QString& digest)
{
    if (!path.isEmpty() && !digest.isEmpty())
    {
        // The given digest is stored rather than a fresh one, so a file rewritten since that
        // digest was taken does not become trusted. Both records must be stored before follow(),
        // which reads them back to start the tracking.
        remember(path, digest);
        rememberCode(path, project);
        follow(path);
    }
    else if (CodeTrust::isTracking())
    {
        // A project without its own file (imported into): what it holds now
        // is checked as it loads.
        CodeTrust::Digests now = CodeTrust::getTracked();
        for (const QString& file :
             codeFilesOf(project, QString::fromStdString(CodeTrust::getFolder())))
            now[file.toStdString()] = digestOfFile(file).toStdString();
        // Files reported changed get their present digest too, replacing the tracked one, before
        // the tracking starts over with the full set.
        for (const std::string& file : CodeTrust::getChanged())
            now[file] = digestOfFile(QString::fromStdString(file)).toStdString();
        CodeTrust::track(now);
    }
    CodeTrust::trust(CodeTrust::getFolder());
    const char* const language = "lua";
    const std::string exported = project.getPropertyValue("Exported Script");
    if (exported.empty() || exported == Project::ExportedScriptTemplate ||
        !project.hasScriptEngine(language))
        return;
    // The engine runs the exported script as it starts; failures reach the listener.
    const bool running = project.getScriptEngine(language)->isStarted();
    Util::Scripting::ScriptSession session("Exported script", nullptr);
    if (session.checkEngine(language) && running)
        project.retryExportedScript();
}

QStringList ProjectTrust::changedCode()
{
    QStringList changed;
    if (CodeTrust::isTrusted())
        return changed;
    for (const std::string& file : CodeTrust::getChanged())
        changed.append(QString::fromStdString(file));
    return changed;
}

void ProjectTrust::setTrustEverything(bool trusted)
{
    trustEverything = trusted;
}

bool ProjectTrust::getTrustEverything()
{
    return trustEverything;
}

} // namespace Bench
