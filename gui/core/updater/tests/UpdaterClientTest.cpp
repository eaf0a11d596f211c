// The updater's checks against the repository server fixture: what is
// requested, the manifest, what is queued, the signals and their order, the
// restart delay, the credentials, and the progress throttle.
#include "UpdaterFixture.h"

#include "Bench/ProgressThrottle.h"

#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace Bench
{
namespace
{

using Testing::readFile;
using Testing::writeFile;

// Adds a record of the updater's signals to the shared fixture. record() connects to the updater
// that exists at that moment, so it belongs after makeUpdater() and before start(). The receiver
// _context lives in the test's thread, so signals sent from a worker are queued and arrive only
// while events are processed; the vectors are therefore changed by one thread only.
class UpdaterClientTest : public Testing::UpdaterFixture
{
protected:
    // The signals in the order received; runs of downloadProgress count as one.
    void record()
    {
        auto add = [this](const char* name)
        {
            // Only a repeated downloadProgress is dropped. A second "updateDetected" in a row is
            // kept, which the test counting those signals relies on.
            if (_signals.empty() || _signals.back() != name ||
                std::string(name) != "downloadProgress")
                _signals.push_back(name);
        };
        UpdaterClient* u = updater.get();
        QObject::connect(u, &UpdaterClient::updateDownloading, &_context,
                         [=] { add("updateDownloading"); });
        QObject::connect(u, &UpdaterClient::updateDetected, &_context,
                         [=] { add("updateDetected"); });
        QObject::connect(u, &UpdaterClient::newVersionDownloading, &_context,
                         [=] { add("newVersionDownloading"); });
        QObject::connect(u, &UpdaterClient::newVersionDetected, &_context,
                         [=] { add("newVersionDetected"); });
        QObject::connect(u, &UpdaterClient::downloadFailed, &_context,
                         [=] { add("downloadFailed"); });
        QObject::connect(u, &UpdaterClient::downloadProgress, &_context,
                         [=](float p)
                         {
                             add("downloadProgress");
                             _progress.push_back(p);
                         });
    }
    // Lets the queued signals arrive.
    void settle() { QTest::qWait(100); }

    std::string manifest() const { return readFile(repoDir + "/manifest.json"); }

    QObject _context;
    std::vector<std::string> _signals;
    // Every progress value received, including those of runs that _signals shows as one entry.
    std::vector<float> _progress;
};

// Each case puts a version file and a manifest in place, runs one check and compares the requests,
// the manifest's exact text and the warning. A manifest entry for this server and version spares
// the search that would otherwise find the product's id.
TEST_F(UpdaterClientTest, TheManifestDecidesWhatIsRequested)
{
    const std::string updates = "/apiv0/artifact/1/updates/stable";
    const std::string known = "{\"servers\":{\"" + server.url() +
                              "\":{\"bench-bundle\":{\"Quillbench-setup\":{\"3.6.0\":1}}}}}\n";
    const std::string other = "{\"servers\":{\"https://"
                              "other\":{\"bench-bundle\":{\"Quillbench-setup\":{\"3.6.0\":9}}}}}\n";
    // jsoncpp writes the members of an object in the order of their keys, so the entry stored last
    // stands in front of the one that was already there.
    const std::string both =
        "{\"servers\":{\"" + server.url() +
        "\":{\"bench-bundle\":{\"Quillbench-setup\":{\"3.6.0\":1}}},\"https://other\":{\"bench-"
        "bundle\":{\"Quillbench-setup\":{\"3.6.0\":9}}}}}\n";
    struct Case
    {
        const char* label;
        const char* version; // ProductVersion.txt
        std::string before;  // manifest.json, empty: none
        std::vector<std::string> requests;
        std::string after; // manifest.json afterwards
        bool warned;
    };
    // Without a product version nothing is requested and no manifest is written. An entry of
    // another server does not help, as its id 9 means nothing here: the search runs and the new
    // entry joins the old one. Both damaged files are removed with a warning, and the search then
    // creates the manifest anew.
    const Case cases[] = {
        {"empty product version", "", "", {}, "", false},
        {"no manifest", "3.6.0", "", {searchPath(), updates}, known, false},
        {"manifest knows this server", "3.6.0", known, {updates}, known, false},
        {"manifest of another server", "3.6.0", other, {searchPath(), updates}, both, false},
        {"no servers member", "3.6.0", "{\"x\":1}", {searchPath(), updates}, known, true},
        {"not JSON", "3.6.0", "servers", {searchPath(), updates}, known, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        QDir(QString::fromStdString(repoDir)).removeRecursively();
        if (!c.before.empty())
            writeFile(repoDir + "/manifest.json", c.before);
        writeFile(appDir + "/ProductVersion.txt", c.version);
        serveProduct();
        server.serveUpdates(1, "stable", array({}));
        // Forgets the requests of the previous case, since the same server serves them all.
        server.clearLog();
        Testing::MessageLog log;
        makeUpdater().start();
        waitChecked();
        EXPECT_EQ(requestedPaths(), c.requests);
        EXPECT_EQ(QFile::exists(QString::fromStdString(repoDir + "/manifest.json")),
                  !c.after.empty());
        if (!c.after.empty())
        {
            EXPECT_EQ(manifest(), c.after);
        }
        EXPECT_EQ(log.contains("Corrupted manifest, removing and recreating it"), c.warned);
        updater.reset();
    }
}

// An update and a new version are offered together. Only the new version may be fetched, queued
// and shown in the changelog.
TEST_F(UpdaterClientTest, ANewVersionWinsOverUpdates)
{
    serveProduct();
    server.serveUpdates(1, "stable",
                        array({artifact(2, "bench-update", "3.6.1", "A"),
                               artifact(3, "bench-bundle", "3.7.0", "B")}));
    server.serveDependencies(3, array({}));
    // The update's file is served and signed as well, so it is left out by choice and not because
    // it could not be had.
    serveSigned(2, "update");
    serveSigned(3, "installer");
    makeUpdater().start();
    waitChecked();
    EXPECT_TRUE(updater->hasNewVersion());
    EXPECT_FALSE(updater->hasUpdate());
    ASSERT_EQ(updater->getPendingArtifacts().size(), 1u);
    EXPECT_EQ(updater->getPendingArtifacts()[0].id, 3);
    EXPECT_EQ(updater->getChangelog(), "B");
    EXPECT_EQ(updater->getUpdatePath().toStdString(), repoDir + "/a3.zip");
    // Not even the dependencies or the checksum of artifact 2 may have been asked for.
    for (const std::string& path : requestedPaths())
        EXPECT_EQ(path.find("/apiv0/artifact/2"), std::string::npos) << path;
}

TEST_F(UpdaterClientTest, TwoUpdatesAreBothQueuedWithTheirDependencies)
{
    serveProduct();
    server.serveUpdates(1, "stable",
                        array({artifact(2, "bench-update", "3.6.1", "A"),
                               artifact(3, "bench-update", "3.6.2", "B")}));
    server.serveDependencies(2, array({artifact(4, "weftplugin", "1.0.0")}));
    server.serveDependencies(3, array({}));
    serveSigned(2, "update A");
    serveSigned(3, "update B");
    server.serveFile(4, "plug-in");
    // The plug-in gets a checksum but no signature, and must be kept all the same.
    server.serveSha1(4, sha1Of("plug-in"));
    makeUpdater().start();
    waitChecked();
    EXPECT_TRUE(updater->hasUpdate());
    // The changelogs are joined in the order of the updates, with nothing between them.
    EXPECT_EQ(updater->getChangelog(), "AB");
    // Two and not three: the dependency is downloaded with its update but is not queued as
    // something to apply.
    ASSERT_EQ(updater->getPendingArtifacts().size(), 2u);
    // The plug-in needs no signature: it lives apart from the signed files.
    for (const char* file : {"/a2.zip", "/a3.zip", "/unsigned/a4.zip"})
        EXPECT_TRUE(QFile::exists(QString::fromStdString(repoDir + file))) << file;
    EXPECT_EQ(readFile(repoDir + "/a2.zip"), "update A");
}

TEST_F(UpdaterClientTest, SignalsFollowTheDownloads)
{
    struct Case
    {
        const char* label;
        Json::Value found;
        bool served;  // the file, checksum and signature are on the server
        bool present; // the file is in the repository folder already
        std::vector<std::string> expected;
    };
    const Json::Value update = artifact(2, "bench-update", "3.6.1");
    const Json::Value bundle = artifact(2, "bench-bundle", "3.7.0");
    // A file already present skips the downloading and progress signals and goes straight to
    // "detected". A download that cannot even begin gives downloadFailed alone, without a
    // downloading signal before it.
    const Case cases[] = {
        {"update",
         update,
         true,
         false,
         {"updateDownloading", "downloadProgress", "updateDetected"}},
        {"already present", update, false, true, {"updateDetected"}},
        {"new version",
         bundle,
         true,
         false,
         {"newVersionDownloading", "downloadProgress", "newVersionDetected"}},
        {"failing download", update, false, false, {"downloadFailed"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The failing case needs a server that has never served file 2, so each case gets its own.
        Larder::Testing::LarderServer fresh;
        QSettings().setValue(UpdaterClient::ServerKey, QString::fromStdString(fresh.url()));
        QDir(QString::fromStdString(repoDir)).removeRecursively();
        fresh.serveArtifacts(searchPath(), array({artifact(1, "bench-bundle", "3.6.0")}));
        fresh.serveUpdates(1, "stable", array({c.found}));
        fresh.serveDependencies(2, array({}));
        const std::string bytes(100000, 'x');
        if (c.served)
        {
            fresh.serveFile(2, bytes);
            fresh.serveSha1(2, sha1Of(bytes));
            fresh.serve("/apiv0/artifact/2/signature", {200, sign(bytes)});
        }
        if (c.present)
        {
            // Kept only with the server's checksum.
            writeFile(repoDir + "/a2.zip", bytes);
            fresh.serveSha1(2, sha1Of(bytes));
        }
        _signals.clear();
        _progress.clear();
        makeUpdater();
        // Connected before start(), so that the first signal cannot be missed.
        record();
        updater->start();
        waitChecked();
        // The check may be over while its last signals still wait in the event queue.
        settle();
        EXPECT_EQ(_signals, c.expected);
        if (!_progress.empty())
        {
            EXPECT_EQ(_progress.back(), 100.f);
            // Bounds the number of signals by the size of the file: 100000 / 8192 gives 12, so at
            // most 13 values may arrive for these bytes.
            EXPECT_LE(_progress.size(), 1u + bytes.size() / 8192);
        }
        updater.reset();
    }
}

// File and checksum are served, the signature is not. The download therefore runs through, with
// its progress, and is rejected only afterwards; the file must not stay in the repository folder.
TEST_F(UpdaterClientTest, AnUnsignedUpdateIsNotKept)
{
    serveProduct();
    server.serveUpdates(1, "stable", array({artifact(2, "bench-update", "3.6.1")}));
    server.serveDependencies(2, array({}));
    server.serveFile(2, "update");
    server.serveSha1(2, sha1Of("update"));
    makeUpdater();
    record();
    updater->start();
    waitChecked();
    settle();
    EXPECT_EQ(_signals, (std::vector<std::string>{"updateDownloading", "downloadProgress",
                                                  "downloadFailed"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(repoDir + "/a2.zip")));
}

// The same failure is met twice: the check begun by start() keeps quiet about it, the one begun by
// restart() reports it.
TEST_F(UpdaterClientTest, ARestartedCheckWaitsAndReportsItsFailure)
{
    // Nothing is served: the search fails with 404.
    makeUpdater();
    record();
    updater->start();
    waitChecked();
    settle();
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{searchPath()});
    EXPECT_TRUE(_signals.empty());

    // Leaves only the restarted check's requests in the log, so that front() below is its first.
    server.clearLog();
    const auto begin = std::chrono::steady_clock::now();
    updater->restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestLog().empty(); }, 15000));
    const auto waited = server.requestLog().front().received - begin;
    // Measured from the call of restart() to the arrival at the server. At least 5000 ms must lie
    // between them, and the 15000 ms limit above leaves room for a slow machine.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 5000);
    waitChecked();
    settle();
    EXPECT_EQ(_signals, std::vector<std::string>{"downloadFailed"});
}

// Runs two checks. The first finds the credentials in the settings and moves them to a file of
// their own; the second has only that file to read them from.
TEST_F(UpdaterClientTest, CredentialsMoveOutOfTheSettingsAndAreSent)
{
    serveProduct();
    server.serveUpdates(1, "stable", array({}));
    {
        // The block ends the life of this object, which writes the value out before the updater
        // starts.
        QSettings settings;
        settings.setValue(UpdaterClient::CredentialsKey, "dXNlcjpwdw=="); // user:pw
    }
    makeUpdater().start();
    waitChecked();
    const auto log = server.requestLog();
    ASSERT_FALSE(log.empty());
    // The stored text is already encoded and follows "Basic" unchanged.
    EXPECT_EQ(log[0].headers.get("Authorization", ""), "Basic dXNlcjpwdw==");
    EXPECT_FALSE(QSettings().contains(UpdaterClient::CredentialsKey));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(credentialsFile()).constData(), &info), 0);
    // The mask leaves out the file type bits; what remains must let the owner read and write and
    // nobody else do anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(credentialsFile().toStdString()), "dXNlcjpwdw==");

    // Read from there next time; the settings file never holds them again.
    updater.reset();
    server.clearLog();
    makeUpdater().start();
    waitChecked();
    // The settings no longer hold the value, so the header can only come from the file.
    EXPECT_EQ(server.requestLog().at(0).headers.get("Authorization", ""), "Basic dXNlcjpwdw==");
    EXPECT_FALSE(QSettings().contains(UpdaterClient::CredentialsKey));
}

TEST_F(UpdaterClientTest, WithoutCredentialsRequestsAreAnonymous)
{
    serveProduct();
    server.serveUpdates(1, "stable", array({}));
    UpdaterClient::resetSettings();
    EXPECT_FALSE(QSettings().contains(UpdaterClient::CredentialsKey));
    // resetSettings() has put the defaults in place, so the server and the folder must be pointed
    // back to those of the test before the check.
    QSettings().setValue(UpdaterClient::ServerKey, QString::fromStdString(server.url()));
    QSettings().setValue(UpdaterClient::RepoKey, QString::fromStdString(repoDir));
    makeUpdater().start();
    waitChecked();
    ASSERT_FALSE(server.requestLog().empty());
    EXPECT_FALSE(server.requestLog()[0].headers.has("Authorization"));
}

TEST_F(UpdaterClientTest, DefaultSettings)
{
    // Removes what the fixture has set, so that the values read below are the ones resetSettings()
    // wrote.
    QSettings().clear();
    UpdaterClient::resetSettings();
    QSettings settings;
    EXPECT_EQ(settings.value(UpdaterClient::ChannelKey).toInt(), 0);
    EXPECT_TRUE(settings.contains(UpdaterClient::ServerKey));
    EXPECT_EQ(settings.value(UpdaterClient::RepoKey).toString(),
              QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/repo");
    EXPECT_FALSE(settings.contains(UpdaterClient::CredentialsKey));
}

// GUI-thread queries and applyUpdates run while the check queues and the
// worker notifies; the check's one "detected" comes after its last download.
TEST_F(UpdaterClientTest, QueriesAndAppliesRunWhileTheWorkerNotifies)
{
    serveProduct();
    Json::Value found(Json::arrayValue);
    std::string changelog;
    // Ids 2 to 6 become versions 3.6.2 to 3.6.6 with their id as changelog, so the whole text
    // expected is "23456".
    for (int id = 2; id <= 6; ++id)
    {
        found.append(artifact(id, "bench-update", "3.6." + std::to_string(id), std::to_string(id)));
        changelog += std::to_string(id);
        server.serveDependencies(id, array({}));
        // Not archives: every apply fails and leaves the list as it is.
        serveSigned(id, std::string(40000 + id, 'u'));
    }
    server.serveUpdates(1, "stable", found);
    makeUpdater();
    record();
    std::atomic<bool> stop{false};
    // Applies without pause on a second thread while the check adds to the same list of pending
    // updates.
    std::thread applier(
        [&]
        {
            while (!stop)
                updater->applyUpdates();
        });
    Testing::MessageLog quiet;
    updater->start();
    // The answers are ignored, as they change while the check runs; what matters is that asking is
    // possible. Processing events here lets the worker's signals arrive during the check.
    while (updater->isRunning() || updater->isInstalling())
    {
        updater->hasUpdate();
        updater->hasNewVersion();
        updater->getChangelog();
        updater->getUpdatePath();
        QCoreApplication::processEvents();
    }
    // The thread must be joined before the test leaves, since destroying a running std::thread
    // ends the program.
    stop = true;
    applier.join();
    waitChecked();
    settle();
    // All five are still pending and in order, although applying was tried again and again.
    EXPECT_EQ(updater->getChangelog().toStdString(), changelog);
    EXPECT_EQ(std::count(_signals.begin(), _signals.end(), "updateDetected"), 1);
    ASSERT_FALSE(_signals.empty());
    EXPECT_EQ(_signals.back(), "updateDetected");
}

// (values arriving, with their time in ms → the ones passed on)
TEST(ProgressThrottleTest, SmallStepsAreHeldBackUnlessTimePasses)
{
    struct Case
    {
        const char* label;
        std::vector<std::pair<float, int>> arriving;
        std::vector<float> passed;
    };
    // A value is measured against the last one passed on, not the last one seen. After 1.0 at 0
    // ms, 1.05 and 1.09 are both less than 0.1 away and are held. 1.01 at 10 ms is held too, but
    // 1.02 at 50 ms passes, because 50 ms have gone by since 1.0 was sent. An unchanged value does
    // not pass however long it takes, and 100 passes even 0.05 and 1 ms after 99.95.
    const Case cases[] = {
        {"first always", {{0.01f, 0}}, {0.01f}},
        {"steps of 0.1 pass", {{1.f, 0}, {1.1f, 1}, {1.25f, 2}}, {1.f, 1.1f, 1.25f}},
        {"small steps held", {{1.f, 0}, {1.05f, 1}, {1.09f, 2}}, {1.f}},
        {"after 50 ms they pass", {{1.f, 0}, {1.01f, 10}, {1.02f, 50}}, {1.f, 1.02f}},
        {"no change, no send", {{1.f, 0}, {1.f, 100}}, {1.f}},
        {"100 always", {{99.95f, 0}, {100.f, 1}}, {99.95f, 100.f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ProgressThrottle throttle;
        throttle.reset();
        std::vector<float> passed;
        Poco::Timestamp start;
        // Poco::Timestamp counts microseconds, so 50 ms are added as 50000. The times are computed
        // from one start, which makes the result independent of how fast the test runs.
        for (const auto& value : c.arriving)
            if (throttle.pass(value.first, start + value.second * 1000))
                passed.push_back(value.first);
        EXPECT_EQ(passed, c.passed);
    }
}

} // namespace
} // namespace Bench
