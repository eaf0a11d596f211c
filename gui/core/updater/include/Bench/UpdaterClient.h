// Keeps the installed product current: on its own thread it finds the
// repository artifact of the installed version, asks for newer ones and has
// the install worker download them; the main window then starts a new
// version's installer or unpacks in-place updates over the installation.
//
// Threads: run on this QThread, the notification handlers on the install
// worker, the queries on the GUI thread, applyUpdates on the main window's
// installer thread. Signals reach GUI receivers queued.
#pragma once

#include "Bench/Export.h"
#include "Bench/ProgressThrottle.h"
#include "Larder/Client/NotificationListener.h"
#include "Weft/Engine/LarderClient.h"

#include <Poco/Event.h>
#include <Poco/File.h>
#include <Poco/Mutex.h>

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <vector>

namespace Bench
{

class BENCH_CORE_API UpdaterClient : public QThread,
                                     public Weft::Engine::LarderClient,
                                     public Larder::Client::NotificationListener
{
    Q_OBJECT

public:
    static const char* const ChannelKey;     // "updater/channel"
    static const char* const ServerKey;      // "updater/server"
    static const char* const CredentialsKey; // "updater/credentials", only read to move it away
    static const char* const RepoKey;        // "updater/repo"
    static const char* const KeyKey;         // "updater/key": PEM public key of signatures
    static const char* const MaxDownloadKey; // "updater/maxDownloadSize": bytes
    static const char* const DeadlineKey;    // "updater/downloadDeadline": seconds
    static const char* const MaxUnpackedKey; // "updater/maxUnpackedSize": bytes of one update
    static const char* const MaxEntriesKey;  // "updater/maxUnpackedEntries": files of one update
    static const char* const BundleType;     // "bench-bundle"
    static const char* const UpdateType;     // "bench-update"
    // The repository's sub-folder of the artifacts that need no signature.
    static const char* const UnsignedFolder; // "unsigned"

    // With readSettings the server, channel, repository folder and signature
    // key are read at once (defaults written first when no server is stored);
    // the credentials are read by the first check.
    UpdaterClient(QObject* parent, bool readSettings);
    // For tests: another notification center.
    UpdaterClient(QObject* parent, bool readSettings, Poco::NotificationCenter& center);
    // Cuts off the check and the download in progress and waits for them to end.
    ~UpdaterClient() override;

    static void resetSettings();

    // Checks again after 5 s; its failures are reported with downloadFailed.
    void restart();

    bool hasUpdate() const;
    bool hasNewVersion() const;
    QString getChangelog() const;
    QString getUpdatePath() const;
    // Starts the first pending artifact's installer, detached and without
    // arguments, from a private copy whose checksum and signature verify;
    // false otherwise.
    bool applyNewVersion();
    // Unpacks the pending updates in order, each from a verified private
    // copy; false at the first that fails.
    bool applyUpdates();
    // A snapshot of what is queued and not yet applied, in the order found.
    Larder::Client::Artifacts getPendingArtifacts() const;
    // For tests of the callers: replaces the pending list.
    void setPendingArtifacts(const Larder::Client::Artifacts& artifacts);

    bool acceptsUnsigned(const Larder::Client::Artifact& artifact) override;
    // Artifacts that need no signature go into UnsignedFolder.
    Poco::Path getInstallPath(const Larder::Client::Artifact& artifact) override;

signals:
    void updateDownloading();
    void updateDetected();
    void newVersionDownloading();
    void newVersionDetected();
    void downloadFailed();
    void downloadProgress(float progress);

protected:
    void run() override;
    void checkForUpdates(Larder::Client::Artifacts& artifacts, const std::string& type,
                         const std::string& name, const std::string& version);
    int getArtifactIdFromManifest(const std::string& type, const std::string& name,
                                  const std::string& version);
    int getArtifactIdFromProductVersion(const std::string& type, const std::string& name,
                                        const std::string& version);
    // Queues the artifacts (each after its dependencies) and appends them to
    // the pending list under one lock.
    void install(const Larder::Client::Artifacts& artifacts);
    // Refuses the whole plan when it holds two artifacts with one file name,
    // or one that must be signed while no key is configured.
    void checkPlan(const Larder::Client::Artifacts& artifacts,
                   const std::vector<Larder::Client::Artifacts>& dependencies);
    void getUpdateMetadata(const Larder::Client::Artifact& artifact, std::string& installPath,
                           std::set<std::string>& enable, std::set<std::string>& disable);
    // signedVersion, when given, receives the version the signed archive brings.
    bool applyUpdate(const Larder::Client::Artifact& artifact,
                     std::string* signedVersion = nullptr);
    static void setReadOnlyFlag(const Poco::File& folder, bool readOnly);

    void onStarted(const Poco::AutoPtr<Larder::Client::InstallStartedNotification>& n) override;
    void onProgress(const Poco::AutoPtr<Larder::Client::InstallProgressNotification>& n) override;
    void onFinished(const Poco::AutoPtr<Larder::Client::InstallFinishedNotification>& n) override;
    void onFailed(const Poco::AutoPtr<Larder::Client::InstallFailedNotification>& n) override;
    void onAllDone(const Poco::AutoPtr<Larder::Client::AllInstallsDoneNotification>& n) override;

private:
    // "An error occured while <doing>: <text>", or the unknown form.
    static void logFailure(const char* doing, std::exception_ptr failure);
    void readSettings();
    void loadCredentials();
    std::string manifestPath() const;
    bool firstIs(const char* type) const;
    bool enablePlugins(const std::set<std::string>& enable, const std::set<std::string>& disable);

    // Guards _pendingArtifacts and _outstanding. run appends and queues under
    // it, so the worker's onAllDone sees every artifact of a check.
    mutable Poco::FastMutex _pendingMutex;
    Larder::Client::Artifacts _pendingArtifacts;
    // Queued and neither finished nor failed: while some are, the worker's
    // "all done" only ends a first run over the queue, not the check's.
    int _outstanding = 0;
    std::atomic<bool> _failed{false};
    std::atomic<bool> _restarted{false};
    // Read on the first check only, on this thread.
    bool _credentialsLoaded = false;
    ProgressThrottle _progress;   // worker thread only
    Poco::Event _stopping{false}; // set by the destructor: ends the restart's wait
    // Limits of one update archive, set with the settings.
    std::uint64_t _maxUnpackedSize = std::uint64_t(2) << 30;
    std::uint64_t _maxUnpackedEntries = 65535;
};

} // namespace Bench
