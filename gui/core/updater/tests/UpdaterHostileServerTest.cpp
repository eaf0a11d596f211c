// A hostile repository server on 127.0.0.1 against the real updater: whatever
// it sends, nothing is unpacked or started, the failure is named, the
// installation stays as it was, and the updater goes away at once, also in
// the middle of a download that never ends.
#include "UpdaterFixture.h"

#include <QDirIterator>
#include <QTest>

#include <chrono>
#include <functional>

namespace Bench
{
namespace
{

using Larder::Testing::LarderServer;
using Testing::writeFile;

// Destroying the updater cuts its exchanges at once. The bound only has to
// stay well below the 10 s a blocked read would take, on a loaded machine too.
constexpr long DestroyBoundMs = 3000;

class UpdaterHostileServerTest : public Testing::UpdaterFixture
{
protected:
    // Every file beside and under the application folder, the repository left out.
    std::string installation() const
    {
        std::vector<std::string> lines;
        const QString root = _root.path();
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString path = it.next();
            const std::string name = QDir(root).relativeFilePath(path).toStdString();
            if (name == "repo" || name.rfind("repo/", 0) == 0)
                continue;
            lines.push_back(name + (it.fileInfo().isFile()
                                        ? "=" + Testing::readFile(path.toStdString())
                                        : std::string()));
        }
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    // A zip archive that would put app/pwned.txt into the installation.
    std::string hostileZip()
    {
        const std::string path = _root.path().toStdString() + "/repo-made.zip";
        Testing::run("python3", {"-c",
                                 "import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                 "    z.writestr('app/pwned.txt', 'pwned')\n",
                                 path});
        const std::string bytes = Testing::readFile(path);
        QFile::remove(QString::fromStdString(path));
        return bytes;
    }
};

TEST_F(UpdaterHostileServerTest, NothingIsUnpackedOrStartedAndTheUpdaterEndsAtOnce)
{
    const std::string zip = hostileZip();
    const Json::Value update = artifact(2, "bench-update", "3.6.1");
    const auto updates = [=](LarderServer& s, const Json::Value& found)
    {
        s.serveUpdates(1, "stable", found);
        for (const Json::Value& a : found)
        {
            s.serveDependencies(a["id"].asInt(), array({}));
            s.serveMetadatas(a["id"].asInt(), array({}));
        }
    };
    const auto unsignedFile = [=](LarderServer& s, int id, const std::string& bytes)
    {
        s.serveFile(id, bytes);
        s.serveSha1(id, sha1Of(bytes));
    };
    const auto slowFile = [=](LarderServer& s, LarderServer::Response response)
    {
        updates(s, array({update}));
        s.serveSha1(2, sha1Of(response.body));
        s.serve("/apiv0/artifact/2", response);
    };
    struct Case
    {
        const char* label;
        std::function<void(LarderServer&)> serve;
        std::string present;   // at the update's install path beforehand
        bool key = true;       // the setting holds the public key
        qlonglong maxDownload; // the setting; 0: none
        qlonglong deadline;    // seconds, the setting; 0: none
        std::string destroyAt; // destroyed once this path is requested; empty: after the check
        std::string error;     // among the messages
    };
    LarderServer::Response endless;
    endless.body = std::string(65536, 'e');
    endless.endless = true;
    LarderServer::Response large;
    large.body = std::string(2 << 20, 'l');
    LarderServer::Response drip;
    drip.body = std::string(100, 'd');
    drip.dripMs = 400;
    LarderServer::Response stall;
    stall.stall = true;
    const std::vector<Case> cases = {
        {"an unsigned dependency named like the update",
         [&](LarderServer& s)
         {
             Json::Value plugin = artifact(4, "weftplugin", "1.0.0");
             plugin["filename"] = "a2.zip";
             s.serveUpdates(1, "stable", array({update}));
             s.serveDependencies(2, array({plugin}));
             unsignedFile(s, 4, zip);
             unsignedFile(s, 2, zip);
         },
         "", true, 0, 0, "", "Two artifacts of one update have the file name a2.zip"},
        {"two updates with one file name",
         [&](LarderServer& s)
         {
             Json::Value twin = artifact(3, "bench-update", "3.6.2");
             twin["filename"] = "a2.zip";
             updates(s, array({update, twin}));
             serveSigned(2, zip);
             unsignedFile(s, 3, zip);
         },
         "", true, 0, 0, "", "Two artifacts of one update have the file name a2.zip"},
        {"a file in place with another checksum",
         [&](LarderServer& s)
         {
             updates(s, array({update}));
             s.serveSha1(2, sha1Of("the real update"));
         },
         zip, true, 0, 0, "", "Corrupted file, expected hash=" + sha1Of("the real update")},
        {"no key configured",
         [&](LarderServer& s)
         {
             updates(s, array({update}));
             unsignedFile(s, 2, zip);
         },
         "", false, 0, 0, "", "No update key is configured: updates cannot be verified"},
        {"an endless body", [&](LarderServer& s) { slowFile(s, endless); }, "", true, 1 << 20, 0,
         "", "Download of a2 larger than 1048576 bytes"},
        {"an announced length above the limit", [&](LarderServer& s) { slowFile(s, large); }, "",
         true, 1 << 20, 0, "", "Download of a2 larger than 1048576 bytes"},
        {"one byte every few hundred milliseconds", [&](LarderServer& s) { slowFile(s, drip); }, "",
         true, 0, 2, "", "No complete answer from the server within 2 s"},
        {"destroyed during a slow download", [&](LarderServer& s) { slowFile(s, drip); }, "", true,
         0, 0, "/apiv0/artifact/2", "Cancelled"},
        {"destroyed while the download has no answer", [&](LarderServer& s) { slowFile(s, stall); },
         "", true, 0, 0, "/apiv0/artifact/2", "Cancelled"},
        {"destroyed while the check has no answer",
         [&](LarderServer& s) { s.serve("/apiv0/artifact/1/updates/stable", stall); }, "", true, 0,
         0, "/apiv0/artifact/1/updates/stable", "Cancelled"},
    };
    writeFile(appDir + "/keep.txt", "original");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        LarderServer hostile;
        hostile.serveArtifacts(searchPath(), array({artifact(1, "bench-bundle", "3.6.0")}));
        c.serve(hostile);
        QSettings settings;
        settings.setValue(UpdaterClient::ServerKey, QString::fromStdString(hostile.url()));
        settings.setValue(UpdaterClient::KeyKey,
                          c.key ? QString::fromStdString(publicKey()) : QString());
        settings.remove(UpdaterClient::MaxDownloadKey);
        settings.remove(UpdaterClient::DeadlineKey);
        if (c.maxDownload)
            settings.setValue(UpdaterClient::MaxDownloadKey, c.maxDownload);
        if (c.deadline)
            settings.setValue(UpdaterClient::DeadlineKey, c.deadline);
        settings.sync();
        QDir(QString::fromStdString(repoDir)).removeRecursively();
        if (!c.present.empty())
            writeFile(repoDir + "/a2.zip", c.present);
        const std::string before = installation();

        Testing::MessageLog log;
        makeUpdater().start();
        if (c.destroyAt.empty())
        {
            waitChecked();
            updater->applyUpdates();
            updater->applyNewVersion();
        }
        else
        {
            ASSERT_TRUE(QTest::qWaitFor(
                [&]
                {
                    for (const auto& request : hostile.requestLog())
                        if (request.path == c.destroyAt)
                            return true;
                    return false;
                },
                10000));
            QTest::qWait(100);
        }
        const auto begin = std::chrono::steady_clock::now();
        updater.reset();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - begin)
                              .count();
        EXPECT_LT(took, DestroyBoundMs);
        EXPECT_TRUE(log.contains(c.error)) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(installation(), before);
    }
}

} // namespace
} // namespace Bench
