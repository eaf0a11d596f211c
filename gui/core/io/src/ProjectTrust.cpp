#include "Bench/ProjectTrust.h"
#include "Bench/HelpEngine.h"
#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/TrustStore.h"

#include "Util/Scripting/ScriptSession.h"
#include "Util/System/CodeTrust.h"

#include <Poco/Crypto/DigestEngine.h>
#include <Poco/Exception.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace Bench
{

namespace
{

bool trustEverything = false;

// OpenSSL's SHA-256 runs on the processor's hashing instructions: a project
// of many megabytes is hashed in a few milliseconds, where a portable one
// took a third of its load.
class Sha256
{
public:
    void add(const char* bytes, std::size_t size) { _engine.update(bytes, size); }
    QString hex()
    {
        return QString::fromStdString(Poco::DigestEngine::digestToHex(_engine.digest()));
    }

private:
    Poco::Crypto::DigestEngine _engine{"SHA256"};
};

QString canonical(const QString& path)
{
    return ProjectTrust::canonicalPath(path);
}

// Paths hold '/', which QSettings reads as groups: the key is the path's digest.
QString keyOf(const QString& path)
{
    return ProjectTrust::digestOf(canonical(path).toUtf8());
}

QString folderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(canonical(path)).absolutePath();
}

// In the application's samples or templates folder, at any depth.
bool isShipped(const QString& path)
{
    const QString application = HelpEngine::getApplicationDirectory();
    if (application.isEmpty())
        return false;
    const QString file = canonical(path);
    for (const char* folder : {"samples", "templates"})
    {
        const QString root = QFileInfo(QDir(application).filePath(folder)).canonicalFilePath();
        if (!root.isEmpty() && file.startsWith(root + "/"))
            return true;
    }
    return false;
}

} // namespace

const qint64 ProjectTrust::MaxFileSize = qint64(512) * 1024 * 1024;

ProjectTrust::File ProjectTrust::open(const QString& path)
{
    File file;
    file.bytes = readFile(path);
    file.digest = digestOf(file.bytes);
    file.trusted = isTrusted(path, file.digest);
    return file;
}

QString ProjectTrust::digestOf(const QByteArray& bytes)
{
    Sha256 hash;
    hash.add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return hash.hex();
}

bool ProjectTrust::isTrusted(const QString& path, const QString& digest)
{
    if (coversEverything(path))
        return true;
    TrustStore::Entry entry;
    return !digest.isEmpty() && TrustStore::find(keyOf(path), entry) && entry.digest == digest;
}

void ProjectTrust::remember(const QString& path, const QString& digest)
{
    TrustStore::setDigest(keyOf(path), digest);
}

void ProjectTrust::rememberFile(const QString& path)
{
    remember(path, digestOf(readFile(path)));
}

void ProjectTrust::rememberProject(const QString& path, const Project& project)
{
    rememberFile(path);
    rememberCode(path, project);
}

void ProjectTrust::rememberCode(const QString& path, const Project& project)
{
    QMap<QString, QString> code;
    for (const QString& file : ProjectCode::filesOf(project, folderOf(path)))
        code.insert(file, digestOfFile(file));
    TrustStore::setCode(keyOf(path), code);
}

QStringList ProjectTrust::untrustedCode(const QString& path, const Project& project)
{
    if (coversEverything(path))
        return {};
    TrustStore::Entry entry;
    TrustStore::find(keyOf(path), entry);
    QStringList untrusted;
    for (const QString& file : ProjectCode::filesOf(project, folderOf(path)))
    {
        const auto recorded = entry.code.constFind(file);
        if (recorded == entry.code.constEnd() || *recorded != digestOfFile(file))
            untrusted.append(file);
    }
    return untrusted;
}

bool ProjectTrust::coversEverything(const QString& path)
{
    return trustEverything || isShipped(path);
}

QString ProjectTrust::digestOfFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    Sha256 hash;
    char chunk[65536];
    qint64 count = 0;
    while ((count = file.read(chunk, sizeof(chunk))) > 0)
        hash.add(chunk, static_cast<std::size_t>(count));
    if (count < 0 || file.error() != QFile::NoError)
        return "unreadable";
    return hash.hex();
}

QString ProjectTrust::canonicalPath(const QString& path)
{
    const QString found = QFileInfo(path).canonicalFilePath();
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
    if (bytes.size() > MaxFileSize)
        throw tooLarge();
    if (file.error() != QFile::NoError)
        throw Poco::ReadFileException(path.toStdString() + ": " + file.errorString().toStdString());
    return bytes;
}

void ProjectTrust::grant(const Project& project, const QString& path, const QString& digest)
{
    if (!path.isEmpty() && !digest.isEmpty())
    {
        remember(path, digest);
        rememberCode(path, project);
    }
    Util::System::CodeTrust::trust(Util::System::CodeTrust::getFolder());
    const char* const language = "lua";
    const std::string exported = project.getPropertyValue("Exported Script");
    if (exported.empty() || exported == Project::ExportedScriptTemplate ||
        !project.hasScriptEngine(language))
        return;
    // The engine runs the exported script as it starts; failures reach the listener.
    Util::Scripting::ScriptSession session("Exported script", nullptr);
    session.checkEngine(language);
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
