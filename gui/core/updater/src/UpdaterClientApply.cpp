// Applying what the updater downloaded: every file is copied into a private
// folder and checked there against the server's checksum and signature, and
// only that copy is unpacked or started.
#include "Bench/UpdaterClient.h"

#include "Bench/Common.h"
#include "Bench/HelpEngine.h"
#include "Bench/Helpers.h"
#include "Bench/PluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"
#include "Bench/UpdateArchive.h"
#include "Larder/Client/ArtifactDownload.h"
#include "Util/System/ExceptionText.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Core/ComponentVersion.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <sstream>

namespace Bench
{

namespace
{

// Runs f on the GUI thread and waits: plug-ins are GUI-thread objects.
void onGuiThread(const std::function<void()>& f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        f();
    else
        QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

// The longest version file an update archive may bring: a version and an
// install path.
const std::size_t MaxVersionFileSize = 8192;

// The line of a version file that names the install path it is signed for.
const std::string InstallPathLine = "install-path=";

// A plug-in's display name ("name-version") as the server sends it, which is
// unsigned: path characters have no place in it.
void checkPluginName(const std::string& name)
{
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       std::none_of(name.begin(), name.end(),
                                    [](char c) {
                                        return c == '/' || c == '\\' ||
                                               static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
                                    });
    if (!plain)
        throw Poco::IllegalStateException("Update plug-in name is not a plain name: " + name);
}

// What a signed version file says: its first line is the version; a line
// "install-path=<path>" names the folder the archive is meant for (archives
// signed before it was written name none).
struct VersionFile
{
    std::string version;
    bool namesPath = false;
    std::string installPath;
};

VersionFile parseVersionFile(const std::string& bytes)
{
    VersionFile parsed;
    std::istringstream in(bytes);
    std::string line;
    for (bool first = true; std::getline(in, line); first = false)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first)
            parsed.version = line;
        else if (line.compare(0, InstallPathLine.size(), InstallPathLine) == 0)
        {
            if (parsed.namesPath)
                throw Poco::DataFormatException("The update's " +
                                                Common::ProductVersionFile.toStdString() +
                                                " names more than one install path");
            parsed.namesPath = true;
            parsed.installPath = line.substr(InstallPathLine.size());
        }
    }
    return parsed;
}

// The server's install path and version of an update are unsigned: the
// version file that the signed archive brings says both. An update of the
// application folder brings it for that folder; one of a folder below has no
// entry that reaches there, and brings it at its own root instead. Its path
// must name the folder the server's does, so that no genuine archive lands
// where it was never meant to go; an archive that names none is one of the
// application folder. Its version must be the one the server announced, and
// newer than the installed one, so that no genuine update can be served again
// under another number.
std::string signedVersion(const UpdateArchive& archive, const std::string& file,
                          const std::string& installPath, const std::string& announced,
                          const std::string& installed)
{
    const std::string name = Common::ProductVersionFile.toStdString();
    const std::string folder = archive.ownFolder();
    std::string bytes;
    if (!archive.readEntry(file, folder.empty() ? name : folder + "/" + name, MaxVersionFileSize,
                           bytes))
        throw Poco::DataFormatException(
            "The update's archive brings no " + name +
            (folder.empty() ? " for the application folder" : " at its root for " + folder));
    const VersionFile signedFile = parseVersionFile(bytes);
    if (signedFile.namesPath && !archive.isInstallPath(signedFile.installPath))
        throw Poco::IllegalStateException(
            "The update's install path " + installPath +
            " is not the one its archive is signed for: " + signedFile.installPath);
    if (!signedFile.namesPath && !folder.empty())
        throw Poco::IllegalStateException(
            "The update's archive names no install path, so it installs only into the "
            "application folder, not into " +
            installPath);
    const std::string& version = signedFile.version;
    if (version != announced)
        throw Poco::DataFormatException("The update's version " + announced +
                                        " is not the version its archive brings: " + version);
    if (!(Weft::Core::ComponentVersion(installed) < Weft::Core::ComponentVersion(version)))
        throw Poco::DataFormatException("The update's version " + version +
                                        " is not newer than the installed version " + installed);
    return version;
}
} // namespace

bool UpdaterClient::applyNewVersion()
{
    const Larder::Client::Artifacts pending = getPendingArtifacts();
    if (pending.empty())
        return false;
    const Larder::Client::Artifact& artifact = pending.front();
    const std::string path = getInstallPath(artifact).toString();
    std::string started;
    try
    {
        Poco::File file(path);
        if (!file.exists() || !file.isFile())
        {
            qWarning().noquote() << "No installer at" << QString::fromStdString(path);
            return false;
        }
        // The checked copy is what runs; its folder stays for the installer.
        Larder::Client::ArtifactDownload copy(getDownloadDirectory());
        copyVerified(artifact, copy);
        Poco::File(copy.getFile()).setExecutable(true);
        copy.keep();
        started = copy.getFile().toString();
    }
    catch (...)
    {
        qCritical().noquote() << "The installer" << QString::fromStdString(path)
                              << "was not started:"
                              << QString::fromStdString(
                                     Util::System::describeException(std::current_exception()));
        return false;
    }
    // An argument list, no shell.
    return QProcess::startDetached(QString::fromStdString(started), QStringList());
}

bool UpdaterClient::applyUpdates()
{
    for (;;)
    {
        Larder::Client::Artifact artifact;
        {
            Poco::FastMutex::ScopedLock lock(_pendingMutex);
            if (_pendingArtifacts.empty())
                return true;
            artifact = _pendingArtifacts.front();
        }
        std::string version;
        if (!applyUpdate(artifact, &version))
        {
            qWarning().noquote() << "Cannot install update"
                                 << QString::fromStdString(artifact.version);
            return false;
        }
        try
        {
            Helpers::writeProductVersion(QString::fromStdString(version));
        }
        catch (...)
        {
            logFailure("installing the update", std::current_exception());
            return false;
        }
        Poco::FastMutex::ScopedLock lock(_pendingMutex);
        if (!_pendingArtifacts.empty() && _pendingArtifacts.front().id == artifact.id)
            _pendingArtifacts.erase(_pendingArtifacts.begin());
    }
}

void UpdaterClient::getUpdateMetadata(const Larder::Client::Artifact& artifact,
                                      std::string& installPath, std::set<std::string>& enable,
                                      std::set<std::string>& disable)
{
    installPath = "/";
    Larder::Client::Metadatas metadatas;
    getMetadatas(metadatas, artifact);
    for (const auto& pair : metadatas)
    {
        if (pair.first == "install-path")
            installPath = pair.second;
        else if (pair.first == "plugin-enable")
            enable.insert(pair.second);
        else if (pair.first == "plugin-disable")
            disable.insert(pair.second);
    }
}

bool UpdaterClient::applyUpdate(const Larder::Client::Artifact& artifact,
                                std::string* signedVersionOut)
{
    const std::string appDir = HelpEngine::getApplicationDirectory().toStdString();
    std::set<std::string> enable, disable;
    try
    {
        // Refused before anything is unpacked: an update only changes the patch version.
        const std::string product = Helpers::getProductVersion().toStdString();
        if (Weft::Core::ComponentVersion(product).toStrippedPatch() !=
            Weft::Core::ComponentVersion(artifact.version).toStrippedPatch())
        {
            qWarning().noquote() << QString::fromStdString(
                "An update should only update the patch version of product version (update: " +
                artifact.version + " / product: " + product + ")");
            return false;
        }
        // The server's unsigned values are checked before the download is used.
        std::string installPath;
        getUpdateMetadata(artifact, installPath, enable, disable);
        for (const std::set<std::string>* names : {&enable, &disable})
            for (const std::string& name : *names)
                checkPluginName(name);
        UpdateArchive::Limits limits;
        limits.maxTotalSize = _maxUnpackedSize;
        limits.maxEntries = _maxUnpackedEntries;
        const UpdateArchive archive(appDir, installPath, limits);
        Larder::Client::ArtifactDownload copy(getDownloadDirectory());
        copyVerified(artifact, copy);
        const std::string version = signedVersion(archive, copy.getFile().toString(), installPath,
                                                  artifact.version, product);
        if (signedVersionOut)
            *signedVersionOut = version;

        const Poco::File samples(appDir + "/samples"), templates(appDir + "/templates");
        setReadOnlyFlag(samples, false);
        setReadOnlyFlag(templates, false);
        {
            Util::System::ScopeExit restore(
                [&]
                {
                    try
                    {
                        setReadOnlyFlag(samples, true);
                        setReadOnlyFlag(templates, true);
                    }
                    catch (...)
                    {
                        qCritical("The samples and templates could not be made read-only again");
                    }
                });
            archive.unpack(copy.getFile().toString());
        }
        if (Project* project = Project::instancePtr())
            onGuiThread([&] { ElementHelpers::synchronizePlugins(*project); });
    }
    catch (...)
    {
        logFailure("installing the update", std::current_exception());
        return false;
    }
    return enablePlugins(enable, disable);
}

bool UpdaterClient::enablePlugins(const std::set<std::string>& enable,
                                  const std::set<std::string>& disable)
{
    Project* project = Project::instancePtr();
    if (!project || (enable.empty() && disable.empty()))
        return true;
    bool result = true;
    onGuiThread(
        [&]
        {
            for (PluginElement* plugin : project->getPlugins())
            {
                try
                {
                    const std::string name = plugin->getDisplayName().toStdString();
                    if (enable.count(name) && !plugin->isLoaded())
                        plugin->load();
                    else if (disable.count(name) && plugin->isLoaded())
                        plugin->unload();
                }
                catch (...)
                {
                    logFailure("loading/unloading plugin", std::current_exception());
                    result = false;
                }
            }
        });
    return result;
}

void UpdaterClient::setReadOnlyFlag(const Poco::File& folder, bool readOnly)
{
    if (!folder.exists() || !folder.isDirectory())
        return;
    for (Poco::DirectoryIterator it(folder), end; it != end; ++it)
    {
        if (it->isLink())
            continue;
        if (it->isDirectory())
            setReadOnlyFlag(*it, readOnly);
        else if (it->isFile())
            Poco::File(*it).setWriteable(!readOnly);
    }
}

} // namespace Bench
