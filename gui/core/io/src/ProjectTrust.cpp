#include "Bench/ProjectTrust.h"
#include "Bench/HelpEngine.h"
#include "Bench/Project.h"

#include "Util/Scripting/ScriptSession.h"
#include "Util/System/CodeTrust.h"

#include <Poco/Exception.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <string>

namespace Bench
{

namespace
{

const char* const Group = "trustedProjects";

bool trustEverything = false;

QString canonical(const QString& path)
{
    const QString found = QFileInfo(path).canonicalFilePath();
    return found.isEmpty() ? QFileInfo(path).absoluteFilePath() : found;
}

// Paths hold '/', which QSettings reads as groups: the key is the path's digest.
QString keyOf(const QString& path)
{
    return ProjectTrust::digestOf(canonical(path).toUtf8());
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
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool ProjectTrust::isTrusted(const QString& path, const QString& digest)
{
    if (trustEverything || isShipped(path))
        return true;
    QSettings settings;
    settings.beginGroup(Group);
    return !digest.isEmpty() && settings.value(keyOf(path)).toString() == digest;
}

void ProjectTrust::remember(const QString& path, const QString& digest)
{
    QSettings settings;
    settings.beginGroup(Group);
    settings.setValue(keyOf(path), digest);
}

void ProjectTrust::rememberFile(const QString& path)
{
    remember(path, digestOf(readFile(path)));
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
        remember(path, digest);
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
