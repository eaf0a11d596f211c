// The threaded install manager against the repository server fixture, seen
// through the notifications a listener receives.
#include "LarderServer.h"

#include "Larder/Client/BaseClient.h"
#include "Larder/Client/InstallManagerThreaded.h"
#include "Larder/Client/NotificationListener.h"

#include <Poco/DigestEngine.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/SHA1Engine.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using Larder::Client::Artifact;
using Larder::Testing::LarderServer;

namespace
{

// Installs into <folder>/repo and downloads under <folder>/cache.
class FolderClient : public Larder::Client::BaseClient
{
public:
    // makeDirectory matters because the temporary folder's path has no trailing separator: without
    // it, Poco::Path would take the last part for a file name and not for a directory.
    FolderClient(Poco::NotificationCenter& center, const std::string& folder)
        : BaseClient(center), _repo(Poco::Path(folder).makeDirectory().pushDirectory("repo")),
          _cache(Poco::Path(folder).makeDirectory().pushDirectory("cache").toString())
    {
    }
    // Joins the server's file name to the repo folder as it is. Names that would lead out of it,
    // such as ../../.bashrc, have to be refused before a file is placed, which
    // FailuresFailTheArtifactOnly checks.
    Poco::Path getInstallPath(const Artifact& artifact) override
    {
        return Poco::Path(_repo, artifact.filename);
    }
    std::string getDownloadDirectory() override { return _cache; }
    bool acceptsUnsigned(const Artifact&) override { return acceptUnsigned; }
    // Tests change this only while no install runs: before the first one, or after waitAllDone.
    bool acceptUnsigned = true;

private:
    Poco::Path _repo;
    std::string _cache;
};

// A notification flattened to values, so that a whole run can be compared with a list. Fields a
// kind does not use stay empty or 0.
struct Event
{
    std::string type;
    std::string name;
    float percent;
    std::string error;
    bool operator==(const Event& other) const
    {
        // Percent is compared exactly, so expected values have to be the very floats reported,
        // such as 81.92f for 8192 of 10000 bytes.
        return type == other.type && name == other.name && percent == other.percent &&
               error == other.error;
    }
};

// Lets gtest print events readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << e.type << " " << e.name << " " << e.percent << " " << e.error;
}

class RecordingListener : public Larder::Client::NotificationListener
{
public:
    // Runs on the worker after a Started is recorded; set while no install runs.
    std::function<void(const std::string&)> onStartedDo;

    void onStarted(const Poco::AutoPtr<Larder::Client::InstallStartedNotification>& n) override
    {
        add({"Started", n->getArtifact().name, 0, ""});
        // Called after add has released the mutex, so the hook may use the listener or the install
        // manager without blocking on it.
        if (onStartedDo)
            onStartedDo(n->getArtifact().name);
    }
    void onProgress(const Poco::AutoPtr<Larder::Client::InstallProgressNotification>& n) override
    {
        add({"Progress", n->getArtifact().name, n->getProgress(), ""});
    }
    void onFinished(const Poco::AutoPtr<Larder::Client::InstallFinishedNotification>& n) override
    {
        add({"Finished", n->getArtifact().name, 0, ""});
    }
    void onFailed(const Poco::AutoPtr<Larder::Client::InstallFailedNotification>& n) override
    {
        // Keeps only the message text, since the notification's exception is not needed after this
        // call.
        add({"Failed", n->getArtifact().name, 0, n->getError().message()});
    }
    void onAllDone(const Poco::AutoPtr<Larder::Client::AllInstallsDoneNotification>&) override
    {
        // Recorded before the event is set, so that a waiter woken by it finds the AllDone in the
        // list.
        add({"AllDone", "", 0, ""});
        _allDone.set();
    }
    void onNotification(const Poco::AutoPtr<Larder::Client::Notification>&) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_family;
    }

    // Waits for count AllDone notifications in all.
    std::vector<Event> waitAllDone(int count = 1)
    {
        // Up to 1000 waits of 100 ms, so about 100 s at most before the test is failed. The count
        // covers the listener's whole life and not the time since the last call, which is why
        // tests with several rounds pass a running number.
        for (int seen = 0; seen < 1000; ++seen)
        {
            {
                // This inner block releases the lock before the wait below; held any longer, it
                // would keep the worker from recording the very event waited for.
                std::lock_guard<std::mutex> lock(_mutex);
                if (std::count_if(_events.begin(), _events.end(),
                                  [](const Event& e) { return e.type == "AllDone"; }) >= count)
                    return _events;
            }
            // The event only shortens the wait. It may still be set from an earlier AllDone, so
            // the list is counted again after each wake-up.
            _allDone.tryWait(100);
        }
        ADD_FAILURE() << "no AllDone";
        // Returns what has arrived, so that the caller's own comparison shows how far the run
        // came.
        return events();
    }
    std::vector<Event> events()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _events;
    }
    size_t familyCount()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _family;
    }

private:
    void add(const Event& event)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _events.push_back(event);
    }

    std::mutex _mutex; // guards _events and _family: written on the worker, read by the test
    std::vector<Event> _events;
    size_t _family = 0;
    Poco::Event _allDone;
};

// Computes the digest outside Poco, so that the expected value does not come from the library the
// client may use itself. Needs python3 on the PATH.
std::string pythonSha1(const std::string& path)
{
    Poco::Pipe output;
    Poco::ProcessHandle process = Poco::Process::launch(
        "python3",
        {"-c", "import hashlib,sys; print(hashlib.sha1(open(sys.argv[1],'rb').read()).hexdigest())",
         path},
        nullptr, &output, nullptr);
    Poco::PipeInputStream stream(output);
    std::string digest;
    // Reads the line before waiting for the process; getline also drops the newline that print
    // adds, which would spoil the comparison.
    std::getline(stream, digest);
    EXPECT_EQ(process.wait(), 0);
    return digest;
}

// Runs the openssl command, which has to be on the PATH. The ASSERT leaves only this helper: the
// calling test goes on after a failure, though it is marked as failed.
void openssl(const std::vector<std::string>& arguments)
{
    Poco::ProcessHandle process = Poco::Process::launch("openssl", arguments);
    ASSERT_EQ(process.wait(), 0) << arguments.front();
}

std::string readFile(const std::string& path)
{
    Poco::FileInputStream in(path);
    std::string text;
    Poco::StreamCopier::copyToString(in, text);
    return text;
}

std::string sha1Of(const std::string& bytes)
{
    Poco::SHA1Engine engine;
    engine.update(bytes);
    // digestToHex writes lower-case digits; the upper-case row of FailuresFailTheArtifactOnly
    // relies on that.
    return Poco::DigestEngine::digestToHex(engine.digest());
}

// Makes a body of the given size that is the same on every run. The bytes go 0, 131, 11 and so on,
// since 262 % 251 is 11, and repeat only after 251 bytes. As 251 does not divide a power-of-two
// block size, a block that is lost, doubled or swapped changes the digest.
std::string bytes(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 131) % 251);
    return text;
}

Artifact artifact(int id, const std::string& name)
{
    Artifact a;
    a.id = id;
    a.name = name;
    a.filename = name + ".zip";
    return a;
}

class InstallManagerTest : public ::testing::Test
{
protected:
    InstallManagerTest()
    {
        // TemporaryFile only picks a name and removes whatever is there at the end, so the
        // directory has to be created here.
        folder.createDirectories();
        client = std::make_unique<FolderClient>(center, folder.path());
        client->setServer(server.url());
        // Registered before any install, so that no notification is missed.
        client->addListener(listener);
    }
    ~InstallManagerTest() override
    {
        // The worker ends first, so no delivery is in flight when the listener goes.
        client.reset();
        listener.removeFrom(center);
        // Every download's private folder is gone.
        Poco::File cache(Poco::Path(folder.path()).makeDirectory().pushDirectory("cache"));
        // A test that downloaded nothing may never have created the folder.
        if (cache.exists())
        {
            std::vector<std::string> left;
            cache.list(left);
            // Checked after every test of this fixture, so failed, refused and cancelled downloads
            // have to clean up as well. The message is evaluated only on failure, when left has a
            // first element.
            EXPECT_TRUE(left.empty()) << left.front();
        }
    }

    // The path FolderClient::getInstallPath gives for the same file name; the two have to stay in
    // step.
    std::string installed(const std::string& filename)
    {
        return Poco::Path(Poco::Path(folder.path()).makeDirectory().pushDirectory("repo"), filename)
            .toString();
    }

    // Serves the checksum together with a body that matches it. No signature is served, so the
    // request for it gets a 404 and the artifact counts as unsigned.
    void serveArtifact(int id, const std::string& body, bool chunked = false)
    {
        server.serveSha1(id, sha1Of(body));
        server.serveFile(id, body, chunked);
    }

    // Declared first and so destroyed last, after everything that may still use files in it.
    Poco::TemporaryFile folder;
    LarderServer server;
    Poco::NotificationCenter center;
    RecordingListener listener;
    std::unique_ptr<FolderClient> client;
};

// A file in place counts as installed only with the server's checksum.
TEST_F(InstallManagerTest, AFileInPlaceIsKeptOnlyWithTheServersChecksum)
{
    // With matching bytes the checksum is the only request. Otherwise the file is fetched and its
    // signature asked for, in that order.
    const struct
    {
        const char* label;
        std::string present; // at the install path
        std::vector<std::string> requests;
    } cases[] = {
        {"same bytes", "new", {"/apiv0/artifact/1/sha1"}},
        {"other bytes",
         "old",
         {"/apiv0/artifact/1/sha1", "/apiv0/artifact/1", "/apiv0/artifact/1/signature"}},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Poco::File(Poco::Path(installed("x")).parent()).createDirectories();
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the install looks at it.
        Poco::FileOutputStream(installed("a.zip")) << c.present;
        serveArtifact(1, "new");
        // Leaves only this round's requests in the log.
        server.clearLog();
        client->install(artifact(1, "a"), false);
        // Round is the total number of AllDone so far, as waitAllDone counts from the start of the
        // test.
        const auto events = listener.waitAllDone(++round);
        ASSERT_GE(events.size(), 2u);
        // The last event is AllDone, so the one before it tells how the artifact ended.
        EXPECT_EQ(events[events.size() - 2], (Event{"Finished", "a", 0, ""}));
        std::vector<std::string> paths;
        for (const auto& request : server.requestLog())
            paths.push_back(request.path);
        EXPECT_EQ(paths, c.requests);
        // In the second round this shows that the old file was replaced and not merely reported as
        // finished.
        EXPECT_EQ(readFile(installed("a.zip")), "new");
    }
}

TEST_F(InstallManagerTest, DownloadWithLengthReportsProgressAndPlacesTheFile)
{
    const std::string body = bytes(10000);
    {
        // The inner block closes the file, and so writes it out, before python3 reads it.
        Poco::FileOutputStream reference(folder.path() + "/reference");
        reference << body;
    }
    const std::string digest = pythonSha1(folder.path() + "/reference");
    server.serveSha1(1, digest);
    server.serveFile(1, body);
    client->install(artifact(1, "a"), false);
    // Progress is reported once per block of up to 8192 bytes: 8192 of 10000 is 81.92 percent, and
    // the remaining 1808 bytes bring it to 100.
    EXPECT_EQ(listener.waitAllDone(), (std::vector<Event>{{"Started", "a", 0, ""},
                                                          {"Progress", "a", 81.92f, ""},
                                                          {"Progress", "a", 100.0f, ""},
                                                          {"Finished", "a", 0, ""},
                                                          {"AllDone", "", 0, ""}}));
    // The installed file is read back from disk, so this covers the writing and the move into
    // place as well as the download.
    EXPECT_EQ(pythonSha1(installed("a.zip")), digest);
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].path, "/apiv0/artifact/1/sha1");
    EXPECT_EQ(log[1].path, "/apiv0/artifact/1");
    // The signature is asked for even though no key has been set.
    EXPECT_EQ(log[2].path, "/apiv0/artifact/1/signature");
}

// (what the server does → the notifications of the one artifact before AllDone)
TEST_F(InstallManagerTest, FailuresFailTheArtifactOnly)
{
    const std::string body = bytes(5000);
    const std::string digest = sha1Of(body);
    std::string upper = digest;
    // The digest the server gives is compared as text, so the same value in upper case counts as a
    // mismatch.
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    LarderServer::Response truncated;
    truncated.body = body;
    // Announces 8000 bytes and sends 5000, which gives 62.5 percent and then an early end. The
    // missing bytes are reported as such and not as a wrong digest.
    truncated.announcedLength = 8000;
    struct Case
    {
        const char* label;
        std::string sha1;
        LarderServer::Response file;
        std::string filename;
        // What this artifact adds to the listener's list, without the AllDone that follows.
        std::vector<Event> events;
    };
    // The chunked rows have no Progress, since a percentage needs a known length. A bad file name
    // fails without a Started, so nothing is downloaded for it; "..", which names a folder, and
    // the empty name are refused the same way.
    const std::vector<Case> cases = {
        {"chunked",
         digest,
         {200, body, true},
         "a.zip",
         {{"Started", "a", 0, ""}, {"Finished", "a", 0, ""}}},
        {"wrong digest",
         std::string(40, '0'),
         {200, body, true},
         "a.zip",
         {{"Started", "a", 0, ""},
          {"Failed", "a", 0,
           "Corrupted file, expected hash=" + std::string(40, '0') + ", got " + digest}}},
        {"upper-case digest",
         upper,
         {200, body, true},
         "a.zip",
         {{"Started", "a", 0, ""},
          {"Failed", "a", 0, "Corrupted file, expected hash=" + upper + ", got " + digest}}},
        {"truncated",
         digest,
         truncated,
         "a.zip",
         {{"Started", "a", 0, ""},
          {"Progress", "a", 62.5f, ""},
          {"Failed", "a", 0, "Truncated download: 5000 of 8000 bytes"}}},
        {"file name leaving the folder",
         digest,
         {200, body, true},
         "../../.bashrc",
         {{"Failed", "a", 0, "Bad file name received from server: ../../.bashrc"}}},
        {"dot dot",
         digest,
         {200, body, true},
         "..",
         {{"Failed", "a", 0, "Bad file name received from server: .."}}},
        {"empty name",
         digest,
         {200, body, true},
         "",
         {{"Failed", "a", 0, "Bad file name received from server: "}}},
    };
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A new id for each row, so that what is served for one does not answer another; the same
        // number tells waitAllDone how many runs to wait for.
        const int id = ++round;
        server.serveSha1(id, c.sha1);
        server.serve("/apiv0/artifact/" + std::to_string(id), c.file);
        Artifact a = artifact(id, "a");
        a.filename = c.filename;
        // The listener keeps the events of all rows, so the expected list starts with what is
        // there already. It has to be taken before install, as the worker may report at once.
        std::vector<Event> expected = listener.events();
        client->install(a, false);
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        expected.push_back({"AllDone", "", 0, ""});
        EXPECT_EQ(listener.waitAllDone(round), expected);
        const bool placed = c.events.back().type == "Finished";
        EXPECT_EQ(Poco::File(installed("a.zip")).exists(), placed);
        // A file left here would be found by the next row: its checksum might match and save the
        // download, and the check that nothing was placed would fail.
        if (placed)
            Poco::File(installed("a.zip")).remove();
    }
    // From the repo folder, ../../ leads to the parent of the temporary folder, so that is where
    // the file would have landed.
    EXPECT_FALSE(Poco::File(Poco::Path(folder.path()).parent().toString() + ".bashrc").exists());
}

TEST_F(InstallManagerTest, ASecondFailureLeavesTheOthers)
{
    // The first body is held until all three are queued, so one worker run sees them all.
    LarderServer::Response held;
    held.body = bytes(100);
    // Stops the body after 10 of its 100 bytes, which keeps the worker busy with the first
    // artifact.
    held.holdAfter = 10;
    server.serveSha1(1, sha1Of(held.body));
    server.serve("/apiv0/artifact/1", held);
    // An object without a checksum. The second artifact fails before its Started, and its file is
    // not asked for.
    server.serveJson("/apiv0/artifact/2/sha1", Json::Value(Json::objectValue));
    serveArtifact(3, bytes(200));
    client->install(artifact(1, "a"), false);
    client->install(artifact(2, "b"), false);
    client->install(artifact(3, "c"), false);
    // Waits until the server has reached the hold; by now all three installs have been queued.
    ASSERT_TRUE(server.waitHeld(10000));
    server.releaseHeld();
    // The failure of b appears between the complete runs of a and c, and a single AllDone closes
    // all three. Each 100 or 200 byte body fits into one block, so it gives one Progress, although
    // the first one is sent in two parts.
    EXPECT_EQ(listener.waitAllDone(),
              (std::vector<Event>{{"Started", "a", 0, ""},
                                  {"Progress", "a", 100, ""},
                                  {"Finished", "a", 0, ""},
                                  {"Failed", "b", 0, "Invalid response from server: {}\n"},
                                  {"Started", "c", 0, ""},
                                  {"Progress", "c", 100, ""},
                                  {"Finished", "c", 0, ""},
                                  {"AllDone", "", 0, ""}}));
}

TEST_F(InstallManagerTest, StopDuringASecondDownloadKeepsTheThird)
{
    serveArtifact(1, bytes(100));
    LarderServer::Response held;
    held.body = bytes(100000);
    // Holds the body after 1000 of 100000 bytes, so that most of the download is still ahead when
    // the stop is requested.
    held.holdAfter = 1000;
    server.serveSha1(2, sha1Of(held.body));
    server.serve("/apiv0/artifact/2", held);
    serveArtifact(3, bytes(300));
    // Stopped as the second starts, on the worker itself, so the flag is set
    // before the held body goes on.
    listener.onStartedDo = [&](const std::string& name)
    {
        // Stops only at b, so that a has finished by then and c is still waiting. The call runs
        // inside a notification on the worker, so stop must not wait for the worker to end.
        if (name == "b")
            client->getInstallManager().stop();
    };
    client->install(artifact(1, "a"), false);
    client->install(artifact(2, "b"), false);
    client->install(artifact(3, "c"), false);
    ASSERT_TRUE(server.waitHeld(10000));
    server.releaseHeld();
    // AllDone also ends a run that was stopped, although c is still queued.
    auto events = listener.waitAllDone();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back().type, "AllDone");
    const Event& last = events[events.size() - 2];
    EXPECT_EQ(last.name, "b");
    EXPECT_TRUE(last.type == "Finished" || last.type == "Failed") << last;
    // Not even a Started: the stop takes effect before the next artifact is begun.
    for (const Event& e : events)
        EXPECT_NE(e.name, "c");

    // A later install runs the one left queued first.
    listener.onStartedDo = nullptr;
    serveArtifact(4, bytes(400));
    client->install(artifact(4, "d"), false);
    // Two in all: one from the stopped run and one from the run that the fourth install began.
    events = listener.waitAllDone(2);
    std::vector<std::string> finished;
    for (const Event& e : events)
        if (e.type == "Finished")
            finished.push_back(e.name);
    EXPECT_EQ(finished, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// (signature the server offers, whether unsigned is accepted → last notification)
TEST_F(InstallManagerTest, SignaturesAreChecked)
{
    const std::string dir = Poco::Path(folder.path()).makeDirectory().toString();
    // A fresh P-256 key for each run, so the test keeps no private key among its files.
    openssl({"ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", dir + "key.pem"});
    openssl({"ec", "-in", dir + "key.pem", "-pubout", "-out", dir + "public.pem"});
    const std::string body = bytes(3000);
    Poco::FileOutputStream(dir + "body") << body;
    // Signed below with the same key, so this signature is genuine but belongs to other content.
    Poco::FileOutputStream(dir + "other") << "other";
    openssl({"dgst", "-sha256", "-sign", dir + "key.pem", "-out", dir + "body.sig", dir + "body"});
    openssl(
        {"dgst", "-sha256", "-sign", dir + "key.pem", "-out", dir + "other.sig", dir + "other"});
    // The client gets the public half only, as PEM text and not as a path.
    client->setSignatureKey(readFile(dir + "public.pem"));

    struct Case
    {
        const char* label;
        std::string signature; // empty: none offered (404)
        bool acceptUnsigned;
        Event last;
    };
    // The two wrong signatures are tried with acceptUnsigned set to true: that setting lets a
    // missing signature pass, but not one that fails the check. A missing one that is not accepted
    // gives the same message as a wrong one.
    const Case cases[] = {
        {"good signature", readFile(dir + "body.sig"), false, {"Finished", "a", 0, ""}},
        {"another file's signature",
         readFile(dir + "other.sig"),
         true,
         {"Failed", "a", 0, "Bad signature"}},
        {"garbage", "not a signature", true, {"Failed", "a", 0, "Bad signature"}},
        {"unsigned, accepted", "", true, {"Finished", "a", 0, ""}},
        {"unsigned, refused", "", false, {"Failed", "a", 0, "Bad signature"}},
    };
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // With a new id, a signature served in an earlier round cannot answer for one of the
        // unsigned rows.
        const int id = ++round;
        serveArtifact(id, body);
        if (!c.signature.empty())
            server.serve("/apiv0/artifact/" + std::to_string(id) + "/signature",
                         {200, c.signature});
        client->acceptUnsigned = c.acceptUnsigned;
        client->install(artifact(id, "a"), false);
        const auto events = listener.waitAllDone(round);
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2], c.last);
        EXPECT_EQ(Poco::File(installed("a.zip")).exists(), c.last.type == "Finished");
        // The body is the same in each round, so a file left in place would match the server's
        // checksum and count as installed, and the next signature would not be checked at all.
        if (Poco::File(installed("a.zip")).exists())
            Poco::File(installed("a.zip")).remove();
    }
}

// A download that never ends: the size limit or the deadline ends it, and
// destroying the client cuts it off at once. The destruction bound only has to
// stay well below the 10 s a blocked read would take.
TEST_F(InstallManagerTest, EndlessAndSlowDownloadsAreCutOff)
{
    LarderServer::Response endless;
    endless.body = bytes(4096);
    endless.endless = true;
    LarderServer::Response drip;
    drip.body = bytes(100);
    // Sends its body slowly but steadily, so that a limit on a single read would not end it.
    drip.dripMs = 300;
    server.serveSha1(1, sha1Of(endless.body));
    server.serve("/apiv0/artifact/1", endless);
    server.serveSha1(2, sha1Of(drip.body));
    server.serve("/apiv0/artifact/2", drip);
    server.serveSha1(3, sha1Of(drip.body));
    server.serve("/apiv0/artifact/3", drip);

    client->setMaxDownloadSize(100000);
    // One second for the whole answer, however regularly data arrives. It applies to both
    // downloads, but the endless one is expected to reach the size limit first.
    client->setDownloadDeadline(Poco::Timespan(1, 0));
    client->install(artifact(1, "a"), false);
    client->install(artifact(2, "b"), false);
    auto events = listener.waitAllDone();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2],
              (Event{"Failed", "b", 0, "No complete answer from the server within 1 s"}));
    EXPECT_NE(std::find(events.begin(), events.end(),
                        Event{"Failed", "a", 0, "Download of a larger than 100000 bytes"}),
              events.end());

    // An hour, so that for the third artifact only the destruction of the client can end the
    // download.
    client->setDownloadDeadline(Poco::Timespan(3600, 0));
    client->install(artifact(3, "c"), false);
    // Polls for up to 200 times 50 ms, or 10 s, until the server has logged the request for the
    // file itself and not only the one for its checksum. The log is not empty here, since the
    // first two artifacts left entries.
    for (int wait = 0; wait < 200 && server.requestLog().back().path != "/apiv0/artifact/3"; ++wait)
        Poco::Thread::sleep(50);
    // Gives the worker time to get into reading the body, the state in which a blocked read would
    // delay the destruction.
    Poco::Thread::sleep(200);
    const auto begin = std::chrono::steady_clock::now();
    // Has to cancel the open download and wait for the worker. The fixture's destructor resets the
    // pointer again, which does nothing once it is empty.
    client.reset();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - begin)
                  .count(),
              3000);
    // The listener belongs to the test and outlives the client. The cancelled artifact is still
    // reported as failed, with one last event after it, so a listener is not left waiting for an
    // end.
    events = listener.events();
    EXPECT_EQ(events[events.size() - 2], (Event{"Failed", "c", 0, "Cancelled"}));
    EXPECT_FALSE(Poco::File(installed("c.zip")).exists());
}

// An install arriving just as the worker finds the queue empty still runs:
// the worker's empty check and install's running check share one lock.
TEST_F(InstallManagerTest, InstallRacingTheEmptyQueue)
{
    Poco::File(Poco::Path(installed("x")).parent()).createDirectories();
    // Every install finds this file with the matching checksum and needs one small request, so the
    // worker reaches the empty queue quickly and often.
    Poco::FileOutputStream(installed("same.zip")) << "installed";
    const int rounds = 500;
    for (int i = 0; i < rounds; ++i)
        server.serveSha1(i, sha1Of("installed"));
    // The delay grows from 0 to 4900 turns over 50 rounds and then starts again, so each length is
    // tried ten times. The counter is volatile to keep the compiler from removing the empty loop.
    for (int i = 0; i < rounds; ++i)
    {
        Artifact first = artifact(i, "first");
        first.filename = "same.zip";
        client->install(first, false);
        // A varying delay lands the second call at varying points of the worker's run.
        for (volatile int spin = 0; spin < (i % 50) * 100; ++spin)
        {
        }
        Artifact second = first;
        // Same id and file as the first; only the name differs, so that the two can be told apart
        // in the events.
        second.name = "second";
        client->install(second, false);
    }
    size_t finished = 0;
    // Waits up to 600 times 50 ms, or 30 s. It counts Finished and not AllDone, because the number
    // of AllDone depends on how often the worker ran out of work between two calls.
    for (int wait = 0; wait < 600 && finished < 2 * rounds; ++wait)
    {
        const auto events = listener.events();
        finished = static_cast<size_t>(std::count_if(
            events.begin(), events.end(), [](const Event& e) { return e.type == "Finished"; }));
        if (finished < 2 * rounds)
            Poco::Thread::sleep(50);
    }
    // Two installs in each of 500 rounds make 1000. One install lost between the worker's empty
    // check and its end could leave the count short.
    EXPECT_EQ(finished, 2u * rounds);
    // Only the checksums were asked for: nothing was downloaded.
    for (const auto& request : server.requestLog())
        EXPECT_NE(request.path.find("/sha1"), std::string::npos) << request.path;
}

} // namespace
