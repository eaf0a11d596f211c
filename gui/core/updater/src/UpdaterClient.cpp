/*
 * Looks for a newer product bundle or update on a background thread, downloads it and reports the
 * outcome as Qt signals. run() turns the installed version into an artifact id, from the local
 * manifest or else from the server, asks for the updates of that id and gives them to install(),
 * which queues them behind their dependencies. The install worker then calls the notification
 * handlers, which emit progress, failure or the final detection signal. The pending list and the
 * count of outstanding installs are shared between threads and guarded by _pendingMutex.
 */
#include "Bench/UpdaterClient.h"

#include "Bench/CredentialStore.h"
#include "Bench/Helpers.h"
#include "Bench/UpdaterDefaults.h"
#include "Bench/UpdaterManifest.h"
#include "Larder/Client/HttpClientSingleSession.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace Bench
{

namespace
{

const char* const ProductName = "Quillbench-setup";
const unsigned long RestartDelayMs = 5000;

CredentialStore credentialStore()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return CredentialStore(QCoreApplication::applicationName(), UpdaterClient::CredentialsKey,
                           folder + "/updater-credentials");
}

// A positive setting, else the default.
qlonglong positive(const QSettings& settings, const char* key, qlonglong fallback)
{
    // Text that is no number converts to 0, so "abc" and "-5" both give the default.
    const qlonglong value = settings.value(key, fallback).toLongLong();
    return value > 0 ? value : fallback;
}

} // namespace

const char* const UpdaterClient::BundleType = "bench-bundle";
const char* const UpdaterClient::UpdateType = "bench-update";
const char* const UpdaterClient::UnsignedFolder = "unsigned";

const char* const UpdaterClient::ChannelKey = "updater/channel";
const char* const UpdaterClient::ServerKey = "updater/server";
const char* const UpdaterClient::CredentialsKey = "updater/credentials";
const char* const UpdaterClient::RepoKey = "updater/repo";
const char* const UpdaterClient::KeyKey = "updater/key";
const char* const UpdaterClient::MaxDownloadKey = "updater/maxDownloadSize";
const char* const UpdaterClient::DeadlineKey = "updater/downloadDeadline";
const char* const UpdaterClient::MaxUnpackedKey = "updater/maxUnpackedSize";
const char* const UpdaterClient::MaxEntriesKey = "updater/maxUnpackedEntries";

void UpdaterClient::logFailure(const char* doing, std::exception_ptr failure)
{
    const std::string text = Util::System::describeException(failure, "");
    if (text.empty())
        qCritical("An unknown error occured while %s", doing);
    else
        qCritical("An error occured while %s: %s", doing, text.c_str());
}

UpdaterClient::UpdaterClient(QObject* parent, bool readSettings)
    : UpdaterClient(parent, readSettings, Poco::NotificationCenter::defaultCenter())
{
}

UpdaterClient::UpdaterClient(QObject* parent, bool readSettings, Poco::NotificationCenter& center)
    : QThread(parent), LarderClient(center, nullptr)
{
    // No key read: nothing downloaded verifies.
    setSignatureKey(QB_UPDATER_KEY);
    // Read after the built-in key is set, so that a key from the settings replaces it.
    if (readSettings)
        this->readSettings();
    addListener(*this);
}

// The order matters: the event wakes a retry that is still in its delay, cancel() ends a transfer,
// and only then can wait() join the thread quickly.
UpdaterClient::~UpdaterClient()
{
    // A check or download in progress is cut off, so quitting does not wait for the server.
    _stopping.set();
    cancel();
    wait();
    // The worker calls this listener: it ends, and the listener leaves the
    // center, before the listener part goes.
    getInstallManager().stop();
    removeListener(*this);
}

// Writes only channel, server, repository and key. The size, entry and deadline limits are left
// out, so readSettings takes their defaults.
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
        // A missing server entry counts as a first start. All four defaults are then written, over
        // a channel or key that was stored without a server.
        if (!settings.contains(ServerKey))
            resetSettings();
    }
    QSettings settings;
    setChannel(static_cast<Larder::Client::Channel>(settings.value(ChannelKey, 0).toInt()));
    setServer(settings.value(ServerKey).toString().toStdString());
    setRepositoryPath(Poco::Path(settings.value(RepoKey).toString().toStdString()));
    setSignatureKey(
        settings.value(KeyKey, QString::fromUtf8(QB_UPDATER_KEY)).toString().toStdString());
    setMaxDownloadSize(positive(settings, MaxDownloadKey, DefaultMaxDownloadSize));
    setDownloadDeadline(
        Poco::Timespan(positive(settings, DeadlineKey,
                                Larder::Client::HttpClientSingleSession::DefaultDeadlineSeconds),
                       0));
    // The member's present value is the default, so a missing or non-positive setting leaves the
    // limit as it was.
    _maxUnpackedSize = static_cast<std::uint64_t>(
        positive(settings, MaxUnpackedKey, static_cast<qlonglong>(_maxUnpackedSize)));
    _maxUnpackedEntries = static_cast<std::uint64_t>(
        positive(settings, MaxEntriesKey, static_cast<qlonglong>(_maxUnpackedEntries)));
}

// Called from run(), so that a slow keyring holds up this thread and not the GUI.
void UpdaterClient::loadCredentials()
{
    if (_credentialsLoaded)
        return;
    // Set before the work, so that the keyring is not asked again on a retry, even if a step below
    // throws.
    _credentialsLoaded = true;
    const CredentialStore store = credentialStore();
    QSettings settings;
    if (settings.contains(CredentialsKey))
    {
        // Kept in the clear by earlier versions: moved away, then deleted.
        store.write(settings.value(CredentialsKey).toString().toStdString());
        // Reached only if write() did not throw, that is, once the keyring or the fallback file
        // has taken the secret. After a failure the entry stays for the next start.
        settings.remove(CredentialsKey);
        settings.sync();
    }
    const std::string credentials = store.read();
    if (!credentials.empty())
        setCredentials(credentials);
}

// Clears the failure that would silence onAllDone, and marks the run as a retry: run() then waits
// before it asks the server and signals a failed check.
void UpdaterClient::restart()
{
    _failed = false;
    _restarted = true;
    start();
}

// Only the front of the list counts, as in onAllDone, so the getters agree with the signal that
// was sent. An empty list is neither an update nor a new version.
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

// Joins the descriptions in list order with nothing between them; a line break has to come from
// the descriptions themselves.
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
    // The cast is needed because getInstallPath is not const; it only builds a path and changes no
    // member.
    return QString::fromStdString(
        const_cast<UpdaterClient*>(this)->getInstallPath(pending.front()).toString());
}

// Returns a copy, so that the caller can go through it without the lock while the worker changes
// the list.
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

Poco::Path UpdaterClient::getInstallPath(const Larder::Client::Artifact& artifact)
{
    // Unsigned files get a folder of their own: no name of theirs can stand
    // for a signed file.
    Poco::Path path = LarderClient::getInstallPath(artifact);
    // The file name is kept and only the folder grows: "/data/repo/a.bin" becomes
    // "/data/repo/unsigned/a.bin".
    if (acceptsUnsigned(artifact))
        path.pushDirectory(UnsignedFolder);
    return path;
}

std::string UpdaterClient::manifestPath() const
{
    Larder::Client::Artifact manifest;
    manifest.filename = "manifest.json";
    // Calls the base version on purpose: this artifact has no signed type, so the override would
    // put the manifest into the folder for unsigned files.
    return const_cast<UpdaterClient*>(this)->LarderClient::getInstallPath(manifest).toString();
}

void UpdaterClient::run()
{
    if (isInstalling())
        return;
    // tryWait returns true only if the destructor sets the event within the delay, so a retry
    // pauses for five seconds but still ends at once on shutdown.
    if (_restarted && _stopping.tryWait(RestartDelayMs))
        return;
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
        // A full bundle takes precedence and is installed alone; without one, everything found is
        // installed.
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
    // A failed first check is only logged. After restart() somebody waits for an answer, so the
    // failure is signalled as well.
    if (_restarted)
    {
        _failed = true;
        emit downloadFailed();
    }
}

void UpdaterClient::checkForUpdates(Larder::Client::Artifacts& artifacts, const std::string& type,
                                    const std::string& name, const std::string& version)
{
    // An id of 0 means not found. The manifest is asked first, which saves a search on the server
    // when this version has been looked up before.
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
    // The folder may not exist yet on a first run, and the manifest is stored inside it.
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
    // Throws before the pending list or the queue is touched, so a refused plan leaves nothing
    // half queued.
    checkPlan(artifacts, dependencies);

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
            // Dependencies are queued ahead of the artifact that needs them. An artifact with two
            // dependencies raises _outstanding by 3.
            LarderClient::install(dependency, false);
            ++_outstanding;
        }
        LarderClient::install(artifact, false);
        ++_outstanding;
    }
}

void UpdaterClient::checkPlan(const Larder::Client::Artifacts& artifacts,
                              const std::vector<Larder::Client::Artifacts>& dependencies)
{
    std::set<std::string> names;
    auto check = [&](const Larder::Client::Artifact& artifact)
    {
        checkCanVerify(artifact);
        // Install paths are built from the file name, so two artifacts with the same name could
        // overwrite each other. insert() reports false for a name that is already in the set.
        if (!names.insert(artifact.filename).second)
            throw Poco::ProtocolException("Two artifacts of one update have the file name " +
                                          artifact.filename);
    };
    for (size_t i = 0; i < artifacts.size(); ++i)
    {
        for (const Larder::Client::Artifact& dependency : dependencies[i])
            check(dependency);
        check(artifacts[i]);
    }
}

void UpdaterClient::onStarted(const Poco::AutoPtr<Larder::Client::InstallStartedNotification>& n)
{
    // Forgets the last download's value, so that the first progress report of this one gets
    // through.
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
    // Never drops below zero, even if a notification arrives for an install that was not counted
    // here.
    _outstanding = std::max(0, _outstanding - 1);
}

void UpdaterClient::onFailed(const Poco::AutoPtr<Larder::Client::InstallFailedNotification>& n)
{
    qWarning("Download of %s failed: %s", n->getArtifact().name.c_str(),
             n->getError().displayText().c_str());
    {
        // The lock ends before the signal: a directly connected slot may call getters such as
        // hasUpdate(), and this mutex cannot be locked twice by one thread.
        Poco::FastMutex::ScopedLock lock(_pendingMutex);
        _outstanding = std::max(0, _outstanding - 1);
    }
    // Keeps onAllDone quiet, so that a partly failed download is not announced as ready; restart()
    // clears it.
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
        // The queue can run empty while installs are still counted. With 3 queued and 2 finished,
        // _outstanding is 1 and nothing is announced yet.
        if (_pendingArtifacts.empty() || _outstanding > 0)
            return;
        // Read under the lock but signalled after it, for the same reason as in onFailed.
        bundle = _pendingArtifacts.front().type == BundleType;
    }
    if (bundle)
        emit newVersionDetected();
    else
        emit updateDetected();
}

} // namespace Bench
