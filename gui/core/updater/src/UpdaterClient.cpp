#include "Bench/UpdaterClient.h"

#include "Bench/CredentialStore.h"
#include "Bench/HelpEngine.h"
#include "Bench/Helpers.h"
#include "Bench/PluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"
#include "Bench/UpdateArchive.h"
#include "Bench/UpdaterDefaults.h"
#include "Bench/UpdaterManifest.h"
#include "Util/System/ExceptionText.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Core/ComponentVersion.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace Bench
{

namespace
{

const char* const BundleType = "bench-bundle";
const char* const UpdateType = "bench-update";
const char* const ProductName = "Quillbench-setup";
const unsigned long RestartDelayMs = 5000;

CredentialStore credentialStore()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return CredentialStore(QCoreApplication::applicationName(), UpdaterClient::CredentialsKey,
                           folder + "/updater-credentials");
}

// "An error occured while <doing>: <text>", or the unknown form.
void logFailure(const char* doing, std::exception_ptr failure)
{
    const std::string text = Util::System::describeException(failure, "");
    if (text.empty())
        qCritical("An unknown error occured while %s", doing);
    else
        qCritical("An error occured while %s: %s", doing, text.c_str());
}

// Runs f on the GUI thread and waits: plug-ins are GUI-thread objects.
void onGuiThread(const std::function<void()>& f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        f();
    else
        QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

} // namespace

const char* const UpdaterClient::ChannelKey = "updater/channel";
const char* const UpdaterClient::ServerKey = "updater/server";
const char* const UpdaterClient::CredentialsKey = "updater/credentials";
const char* const UpdaterClient::RepoKey = "updater/repo";
const char* const UpdaterClient::KeyKey = "updater/key";

UpdaterClient::UpdaterClient(QObject* parent, bool readSettings)
    : UpdaterClient(parent, readSettings, Poco::NotificationCenter::defaultCenter())
{
}

UpdaterClient::UpdaterClient(QObject* parent, bool readSettings, Poco::NotificationCenter& center)
    : QThread(parent), LarderClient(center, nullptr)
{
    // No key read: nothing downloaded verifies.
    setSignatureKey(QB_UPDATER_KEY);
    if (readSettings)
        this->readSettings();
    addListener(*this);
}

UpdaterClient::~UpdaterClient()
{
    wait();
    // The worker calls this listener: it ends, and the listener leaves the
    // center, before the listener part goes.
    getInstallManager().stop();
    removeListener(*this);
}

void UpdaterClient::resetSettings()
{
    QSettings settings;
    settings.setValue(ChannelKey, 0);
    settings.setValue(ServerKey, QStringLiteral(QB_UPDATER_SERVER));
    settings.setValue(RepoKey, QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                   QDir::separator() + "repo");
    settings.setValue(KeyKey, QString::fromUtf8(QB_UPDATER_KEY));
    // No compiled-in credentials: anonymous unless the keyring holds some.
}

void UpdaterClient::readSettings()
{
    {
        QSettings settings;
        if (!settings.contains(ServerKey))
            resetSettings();
    }
    QSettings settings;
    setChannel(static_cast<Larder::Client::Channel>(settings.value(ChannelKey, 0).toInt()));
    setServer(settings.value(ServerKey).toString().toStdString());
    setRepositoryPath(Poco::Path(settings.value(RepoKey).toString().toStdString()));
    setSignatureKey(
        settings.value(KeyKey, QString::fromUtf8(QB_UPDATER_KEY)).toString().toStdString());
}

void UpdaterClient::loadCredentials()
{
    if (_credentialsLoaded)
        return;
    _credentialsLoaded = true;
    const CredentialStore store = credentialStore();
    QSettings settings;
    if (settings.contains(CredentialsKey))
    {
        // Kept in the clear by earlier versions: moved away, then deleted.
        store.write(settings.value(CredentialsKey).toString().toStdString());
        settings.remove(CredentialsKey);
        settings.sync();
    }
    const std::string credentials = store.read();
    if (!credentials.empty())
        setCredentials(credentials);
}

void UpdaterClient::restart()
{
    _failed = false;
    _restarted = true;
    start();
}

bool UpdaterClient::firstIs(const char* type) const
{
    Poco::FastMutex::ScopedLock lock(_pendingMutex);
    return !_pendingArtifacts.empty() && _pendingArtifacts.front().type == type;
}

bool UpdaterClient::hasUpdate() const
{
    return firstIs(UpdateType);
}

bool UpdaterClient::hasNewVersion() const
{
    return firstIs(BundleType);
}

QString UpdaterClient::getChangelog() const
{
    Poco::FastMutex::ScopedLock lock(_pendingMutex);
    QString changelog;
    for (const Larder::Client::Artifact& artifact : _pendingArtifacts)
        changelog += QString::fromStdString(artifact.description);
    return changelog;
}

QString UpdaterClient::getUpdatePath() const
{
    Larder::Client::Artifacts pending = getPendingArtifacts();
    if (pending.empty())
        return QString();
    return QString::fromStdString(
        const_cast<UpdaterClient*>(this)->getInstallPath(pending.front()).toString());
}

Larder::Client::Artifacts UpdaterClient::getPendingArtifacts() const
{
    Poco::FastMutex::ScopedLock lock(_pendingMutex);
    return _pendingArtifacts;
}

void UpdaterClient::setPendingArtifacts(const Larder::Client::Artifacts& artifacts)
{
    Poco::FastMutex::ScopedLock lock(_pendingMutex);
    _pendingArtifacts = artifacts;
}

bool UpdaterClient::acceptsUnsigned(const Larder::Client::Artifact& artifact)
{
    // What the updater runs or unpacks must be signed.
    return artifact.type != BundleType && artifact.type != UpdateType;
}

std::string UpdaterClient::manifestPath() const
{
    Larder::Client::Artifact manifest;
    manifest.filename = "manifest.json";
    return const_cast<UpdaterClient*>(this)->getInstallPath(manifest).toString();
}

void UpdaterClient::run()
{
    if (isInstalling())
        return;
    if (_restarted)
        QThread::msleep(RestartDelayMs);
    try
    {
        const std::string version = Helpers::getProductVersion().toStdString();
        if (version.empty())
            return;
        // A malformed version fails here.
        static_cast<void>(Weft::Core::ComponentVersion(version));
        loadCredentials();
        Larder::Client::Artifacts found;
        checkForUpdates(found, BundleType, ProductName, version);
        if (found.empty())
            return;
        const auto bundle =
            std::find_if(found.begin(), found.end(),
                         [](const Larder::Client::Artifact& a) { return a.type == BundleType; });
        install(bundle != found.end() ? Larder::Client::Artifacts{*bundle} : found);
        return;
    }
    catch (...)
    {
        logFailure("checking for updates", std::current_exception());
    }
    if (_restarted)
    {
        _failed = true;
        emit downloadFailed();
    }
}

void UpdaterClient::checkForUpdates(Larder::Client::Artifacts& artifacts, const std::string& type,
                                    const std::string& name, const std::string& version)
{
    int id = getArtifactIdFromManifest(type, name, version);
    if (id == 0)
        id = getArtifactIdFromProductVersion(type, name, version);
    if (id == 0)
        return;
    getUpdates(artifacts, id);
}

int UpdaterClient::getArtifactIdFromManifest(const std::string& type, const std::string& name,
                                             const std::string& version)
{
    return UpdaterManifest(manifestPath()).find(getServer(), type, name, version);
}

int UpdaterClient::getArtifactIdFromProductVersion(const std::string& type, const std::string& name,
                                                   const std::string& version)
{
    Larder::Client::Artifacts found;
    searchArtifacts(found, type, name, version, {});
    if (found.empty())
        return 0;
    Poco::File(Poco::Path(manifestPath()).parent()).createDirectories();
    UpdaterManifest(manifestPath()).store(getServer(), type, name, version, found.front().id);
    return found.front().id;
}

void UpdaterClient::install(const Larder::Client::Artifacts& artifacts)
{
    // The queries first, so that no lock is held while the server answers.
    std::vector<Larder::Client::Artifacts> dependencies(artifacts.size());
    for (size_t i = 0; i < artifacts.size(); ++i)
        getDependencies(dependencies[i], artifacts[i].id);

    // Appended before queued, under the lock onAllDone takes: the worker sees
    // each artifact pending, even one it finishes at once.
    Poco::FastMutex::ScopedLock lock(_pendingMutex);
    for (size_t i = 0; i < artifacts.size(); ++i)
    {
        const Larder::Client::Artifact& artifact = artifacts[i];
        // A retry downloads again what is pending, without listing it twice.
        const bool pending =
            std::any_of(_pendingArtifacts.begin(), _pendingArtifacts.end(),
                        [&](const Larder::Client::Artifact& a) { return a.id == artifact.id; });
        if (!pending)
            _pendingArtifacts.push_back(artifact);
        // Counted once queued: an install refused at once never finishes.
        for (const Larder::Client::Artifact& dependency : dependencies[i])
        {
            LarderClient::install(dependency, false);
            ++_outstanding;
        }
        LarderClient::install(artifact, false);
        ++_outstanding;
    }
}

void UpdaterClient::onStarted(const Poco::AutoPtr<Larder::Client::InstallStartedNotification>& n)
{
    _progress.reset();
    if (n->getArtifact().type == BundleType)
        emit newVersionDownloading();
    else
        emit updateDownloading();
}

void UpdaterClient::onProgress(const Poco::AutoPtr<Larder::Client::InstallProgressNotification>& n)
{
    if (_progress.pass(n->getProgress()))
        emit downloadProgress(n->getProgress());
}

void UpdaterClient::onFinished(const Poco::AutoPtr<Larder::Client::InstallFinishedNotification>&)
{
    Poco::FastMutex::ScopedLock lock(_pendingMutex);
    _outstanding = std::max(0, _outstanding - 1);
}

void UpdaterClient::onFailed(const Poco::AutoPtr<Larder::Client::InstallFailedNotification>&)
{
    {
        Poco::FastMutex::ScopedLock lock(_pendingMutex);
        _outstanding = std::max(0, _outstanding - 1);
    }
    _failed = true;
    emit downloadFailed();
}

void UpdaterClient::onAllDone(const Poco::AutoPtr<Larder::Client::AllInstallsDoneNotification>&)
{
    if (_failed)
        return;
    bool bundle = false;
    {
        Poco::FastMutex::ScopedLock lock(_pendingMutex);
        if (_pendingArtifacts.empty() || _outstanding > 0)
            return;
        bundle = _pendingArtifacts.front().type == BundleType;
    }
    if (bundle)
        emit newVersionDetected();
    else
        emit updateDetected();
}

bool UpdaterClient::applyNewVersion()
{
    const Larder::Client::Artifacts pending = getPendingArtifacts();
    if (pending.empty())
        return false;
    const Larder::Client::Artifact& artifact = pending.front();
    const std::string path = getInstallPath(artifact).toString();
    try
    {
        Poco::File file(path);
        if (!file.exists() || !file.isFile())
        {
            qWarning().noquote() << "No installer at" << QString::fromStdString(path);
            return false;
        }
        bool signedByServer = false;
        if (!verifySignature(artifact, path, signedByServer))
        {
            qCritical().noquote() << "The installer" << QString::fromStdString(path)
                                  << (signedByServer ? "has a bad signature" : "is not signed")
                                  << "and was not started";
            return false;
        }
        file.setExecutable(true);
    }
    catch (...)
    {
        qCritical().noquote() << "The installer's signature could not be checked:"
                              << QString::fromStdString(
                                     Util::System::describeException(std::current_exception()));
        return false;
    }
    // An argument list, no shell.
    return QProcess::startDetached(QString::fromStdString(path), QStringList());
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
        if (!applyUpdate(artifact))
        {
            qWarning().noquote() << "Cannot install update"
                                 << QString::fromStdString(artifact.version);
            return false;
        }
        try
        {
            Helpers::writeProductVersion(QString::fromStdString(artifact.version));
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

bool UpdaterClient::applyUpdate(const Larder::Client::Artifact& artifact)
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
        std::string installPath;
        getUpdateMetadata(artifact, installPath, enable, disable);
        const UpdateArchive archive(Poco::Path(appDir).makeDirectory().parent().toString(),
                                    installPath);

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
            archive.unpack(getInstallPath(artifact).toString());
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
