// Applying what the updater downloaded: in-place updates unpacked over a
// temporary application folder, and the new version's installer, started
// only when its signature holds.
#include "UpdaterApplyFixture.h"

#include "Bench/FilterPluginElement.h"
#include "Bench/Helpers.h"
#include "Bench/Settings.h"
#include "Bench/Testing/TestPlugins.h"

#include <QTest>

namespace Bench
{
namespace
{

using Testing::readFile;
using Testing::writeFile;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class UpdaterApplyTest : public Testing::UpdaterApplyFixture
{
};

// Each case hands one archive straight to a new updater, without a check or download, and looks at
// the files, the product version and the log afterwards. The root is not emptied between cases, so
// each case uses file names that no other case leaves behind.
TEST_F(UpdaterApplyTest, UpdatesAreUnpackedOverTheInstallation)
{
    struct Case
    {
        const char* label;
        std::string version;
        std::map<std::string, std::string> entries;
        std::string installPath; // metadata; empty: none
        // Also decides the expected version, whether the update stays pending and whether the
        // general refusal message is logged.
        bool applied;
        std::vector<std::string> present; // under the root afterwards
        std::vector<std::string> absent;
        // Text the log must contain; empty: nothing particular is looked for.
        const char* logged;
    };
    // The product is 3.6.0 in each case, so 3.6.1 and 3.6.2 change only the patch number and may
    // go in, while 3.7.0 changes the minor one. The two climbing cases have an acceptable version
    // and fail on their paths alone.
    const Case cases[] = {
        {"a tree into the application folder",
         "3.6.1",
         {{"ProductVersion.txt", "3.6.1\n"}, {"a.txt", "A"}, {"sub/b.txt", "B"}},
         "/app",
         true,
         {"app/a.txt", "app/sub/b.txt"},
         {"a.txt"},
         ""},
        {"default install path is the root",
         "3.6.2",
         versioned("3.6.2", {{"app/new.txt", "N"}}),
         "",
         true,
         {"app/new.txt"},
         {},
         ""},
        {"a version file with a Windows line end",
         "3.6.1",
         {{"app/ProductVersion.txt", "3.6.1\r\ninstall-path=/\r\n"}, {"app/x.txt", "X"}},
         "/",
         true,
         {"app/x.txt"},
         {},
         ""},
        {"another minor version is refused before unpacking",
         "3.7.0",
         versioned("3.7.0", {{"app/refused.txt", "X"}}),
         "/",
         false,
         {},
         {"app/refused.txt"},
         "An update should only update the patch version of product version (update: 3.7.0 / "
         "product: 3.6.0)"},
        {"an entry climbing out fails the update",
         "3.6.1",
         versioned("3.6.1", {{"../escape.txt", "E"}, {"app/ok.txt", "O"}}),
         "/",
         false,
         {},
         {"app/ok.txt", "../escape.txt"},
         "An error occured while installing the update"},
        {"an install path climbing out fails the update",
         "3.6.1",
         {{"ProductVersion.txt", "3.6.1\n"}, {"x.txt", "X"}},
         "/../../x",
         false,
         {},
         {"x.txt"},
         "An error occured while installing the update"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // An applied case raises the version, so it is set back here; otherwise the second case
        // would start from 3.6.1.
        writeFile(appDir + "/ProductVersion.txt", "3.6.0");
        QDir().mkpath(QString::fromStdString(root() + "/data"));
        makeUpdater();
        const Larder::Client::Artifact a = pendingUpdate(5, c.version, c.entries, c.installPath);
        updater->setPendingArtifacts({a});
        // Created after the preparations, so that what it holds comes from applyUpdates() and the
        // checks that follow.
        Testing::MessageLog log;
        EXPECT_EQ(updater->applyUpdates(), c.applied);
        for (const std::string& path : c.present)
            EXPECT_TRUE(exists(root() + "/" + path)) << path;
        // "../escape.txt" is looked for beside the root, where the entry would land if its path
        // were followed. "app/ok.txt" must be missing too: one bad entry keeps the good ones out.
        for (const std::string& path : c.absent)
            EXPECT_FALSE(exists(root() + "/" + path)) << path;
        EXPECT_EQ(Helpers::getProductVersion().toStdString(), c.applied ? c.version : "3.6.0");
        if (c.applied)
        {
            // The archives bring more than the bare version, for example
            // "3.6.1\r\ninstall-path=/\r\n", yet the application folder's file must end as exactly
            // "3.6.1".
            EXPECT_EQ(readFile(appDir + "/ProductVersion.txt"), c.version);
        }
        // An applied update leaves the pending list, a failed one stays on it.
        EXPECT_EQ(updater->hasUpdate(), !c.applied);
        if (*c.logged)
        {
            EXPECT_TRUE(log.contains(c.logged));
        }
        if (!c.applied)
        {
            EXPECT_TRUE(log.contains("Cannot install update " + c.version));
        }
        updater.reset();
    }
}

// From the check to the installed files, through the repository server: an
// update of a folder below the application folder brings its version file at
// its archive's root, where that folder's entries start. The signed version
// file names the folder the archive is for, and the server's unsigned install
// path must name it too; archives that name none are the application
// folder's.
TEST_F(UpdaterApplyTest, AFoundUpdateInstallsWhereItsInstallPathSays)
{
    // A folder with a blank, as users name theirs.
    const std::string below = "/app/plugins/my extra";
    // An archive signed for the folder below: its entries start at that folder, so "lib.so"
    // belongs at app/plugins/my extra/lib.so.
    const std::map<std::string, std::string> belowArchive{
        {"ProductVersion.txt", versionFile("3.6.1", below)}, {"lib.so", "L"}};
    // The same version signed for the application folder. Served with the other folder's path, it
    // shows that a valid signature alone is not enough.
    const std::map<std::string, std::string> appArchive{
        {"ProductVersion.txt", versionFile("3.6.1", "/app")}, {"a.txt", "A"}};
    struct Case
    {
        const char* label;
        std::string installPath;
        std::map<std::string, std::string> entries;
        std::map<std::string, std::string> files; // below the application folder afterwards
        std::string refusal;                      // empty: applied
    };
    // Three things must agree: the path in the metadata, the path in the signed version file, and
    // the place of that file in the archive. Paths are compared by meaning, so "/app/plugins/./my
    // extra/" matches "/app/plugins/my extra". For the parent "/", the entries carry the "app/"
    // prefix themselves. Without a signed path, "/app" and "/" are accepted and the folder below
    // is refused.
    const Case cases[] = {
        {"a folder below",
         below,
         {{"ProductVersion.txt", versionFile("3.6.1", below)},
          {"lib.so", "L"},
          {"data/d.txt", "D"}},
         {{"plugins/my extra/lib.so", "L"},
          {"plugins/my extra/data/d.txt", "D"},
          {"plugins/my extra/ProductVersion.txt", versionFile("3.6.1", below)}},
         ""},
        {"a folder below named in another spelling",
         "/app/plugins/./my extra/",
         belowArchive,
         {{"plugins/my extra/lib.so", "L"}},
         ""},
        {"a folder below's archive served for the application folder",
         "/app",
         belowArchive,
         {},
         "The update's install path /app is not the one its archive is signed for: " + below},
        {"the application folder's archive served for a folder below",
         below,
         appArchive,
         {},
         "The update's install path " + below + " is not the one its archive is signed for: /app"},
        {"a folder below without its version file",
         below,
         {{"lib.so", "L"}},
         {},
         "The update's archive brings no ProductVersion.txt at its root for plugins/my extra"},
        {"a folder below whose version file is the application folder's",
         below,
         versioned("3.6.1", {{"lib.so", "L"}}),
         {},
         "The update's archive brings no ProductVersion.txt at its root for plugins/my extra"},
        {"the application folder", "/app", appArchive, {{"a.txt", "A"}}, ""},
        {"the application folder's parent",
         "/",
         versioned("3.6.1", {{"app/b.txt", "B"}}),
         {{"b.txt", "B"}},
         ""},
        {"an archive naming no path, for the application folder",
         "/app",
         {{"ProductVersion.txt", "3.6.1\n"}, {"a.txt", "A"}},
         {{"a.txt", "A"}},
         ""},
        {"an archive naming no path, for the application folder's parent",
         "/",
         {{"app/ProductVersion.txt", "3.6.1"}, {"app/b.txt", "B"}},
         {{"b.txt", "B"}},
         ""},
        {"an archive naming no path, for a folder below",
         below,
         {{"ProductVersion.txt", "3.6.1\n"}, {"lib.so", "L"}},
         {},
         "The update's archive names no install path, so it installs only into the application "
         "folder, not into " +
             below},
    };
    // The offer of artifact 2 is the same for all cases, so it is served once; the loop changes
    // its archive, signature and metadata.
    serveProduct();
    server.serveUpdates(1, "stable", array({artifact(2, "bench-update", "3.6.1")}));
    server.serveDependencies(2, array({}));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        writeFile(appDir + "/ProductVersion.txt", "3.6.0");
        // Files of an earlier case must go, or a leftover "lib.so" or "a.txt" could pass for one
        // that this case installed.
        QDir(QString::fromStdString(appDir + "/plugins")).removeRecursively();
        for (const char* file : {"/a.txt", "/b.txt", "/lib.so"})
            QFile::remove(QString::fromStdString(appDir + file));
        QDir().mkpath(QString::fromStdString(appDir + "/plugins/my extra"));
        // Without an empty repository folder, the archive downloaded for the previous case would
        // still lie there.
        QDir(QString::fromStdString(repoDir)).removeRecursively();
        // The archive is built outside the repository folder, so it can get there only by being
        // downloaded.
        const QTemporaryDir made;
        const std::string zip = made.path().toStdString() + "/update.zip";
        makeZip(zip, c.entries);
        serveSigned(2, readFile(zip));
        Json::Value path(Json::objectValue);
        path["name"] = "install-path";
        path["value"] = c.installPath;
        server.serveMetadatas(2, array({path}));
        // Taken when the folder is fully prepared. installation() leaves out the repository, so
        // the download that follows does not count as a change.
        const std::string before = installation();

        makeUpdater().start();
        waitChecked();
        // Archives that will be refused are downloaded and queued like the others; the refusal
        // comes only from applyUpdates().
        ASSERT_TRUE(updater->hasUpdate());
        Testing::MessageLog log;
        const bool applied = c.refusal.empty();
        EXPECT_EQ(updater->applyUpdates(), applied);
        EXPECT_EQ(Helpers::getProductVersion().toStdString(), applied ? "3.6.1" : "3.6.0");
        EXPECT_EQ(updater->hasUpdate(), !applied);
        if (applied)
        {
            // The files are compared with their text, so a version file in the folder below keeps
            // its install-path line, unlike the application folder's own.
            for (const auto& file : c.files)
                EXPECT_EQ(readFile(appDir + "/" + file.first), file.second) << file.first;
        }
        else
        {
            // Compares every path with its write bit and text, so a refused update may not leave
            // even an empty folder behind.
            EXPECT_EQ(installation(), before);
            EXPECT_TRUE(log.contains(c.refusal));
        }
        updater.reset();
    }
}

// Runs one good and one failing update over the same folders. The files under samples and
// templates must be read-only after both, though the updater has to write there in between.
TEST_F(UpdaterApplyTest, SamplesAndTemplatesEndReadOnlyAlsoAfterAFailure)
{
    writeFile(appDir + "/samples/old.flow", "old");
    writeFile(appDir + "/templates/t/old.flow", "old");
    makeUpdater();

    // Replaces a read-only file and adds one: both end read-only.
    QFile::setPermissions(QString::fromStdString(appDir + "/samples/old.flow"), QFile::ReadOwner);
    // Replaces samples/old.flow and adds a file to each of the two folders; templates/t/old.flow
    // is not in the archive.
    updater->setPendingArtifacts(
        {pendingUpdate(6, "3.6.1",
                       versioned("3.6.1", {{"app/samples/old.flow", "new"},
                                           {"app/samples/added.flow", "added"},
                                           {"app/templates/t/added.flow", "added"}}),
                       "/")});
    ASSERT_TRUE(updater->applyUpdates());
    EXPECT_EQ(readFile(appDir + "/samples/old.flow"), "new");
    // templates/t/old.flow must be read-only as well, although the update did not bring it: the
    // rule covers what is in the folders, not only what was unpacked.
    for (const char* file : {"/samples/old.flow", "/samples/added.flow", "/templates/t/old.flow",
                             "/templates/t/added.flow"})
        EXPECT_FALSE(writable(appDir + file)) << file;
    // The folder itself stays writable, because adding or replacing a file needs write access to
    // its folder.
    EXPECT_TRUE(writable(appDir + "/samples"));

    // A failing update leaves them read-only too.
    updater->setPendingArtifacts({pendingUpdate(
        7, "3.6.2", versioned("3.6.2", {{"app/samples/old.flow", "newer"}, {"/abs.txt", "x"}}),
        "/")});
    EXPECT_FALSE(updater->applyUpdates());
    // Still "new": the absolute entry "/abs.txt" fails the whole archive, so "newer" never takes
    // the file's place.
    EXPECT_EQ(readFile(appDir + "/samples/old.flow"), "new");
    for (const char* file : {"/samples/old.flow", "/templates/t/old.flow"})
        EXPECT_FALSE(writable(appDir + file)) << file;
}

// Three updates are queued and the middle one cannot be applied to 3.6.x. The third would be
// acceptable by itself, which shows that the updater stops and does not skip.
TEST_F(UpdaterApplyTest, UpdatesApplyInOrderAndStopAtTheFirstFailure)
{
    makeUpdater();
    updater->setPendingArtifacts(
        {pendingUpdate(8, "3.6.1", versioned("3.6.1", {{"app/one.txt", "1"}}), "/"),
         pendingUpdate(9, "3.8.0", versioned("3.8.0", {{"app/two.txt", "2"}}), "/"),
         pendingUpdate(10, "3.6.3", versioned("3.6.3", {{"app/three.txt", "3"}}), "/")});
    // One failure makes the whole call answer false, even though the first update went in and
    // stays in.
    EXPECT_FALSE(updater->applyUpdates());
    EXPECT_TRUE(exists(appDir + "/one.txt"));
    EXPECT_FALSE(exists(appDir + "/two.txt"));
    EXPECT_FALSE(exists(appDir + "/three.txt"));
    EXPECT_EQ(Helpers::getProductVersion(), "3.6.1");
    // Update 8 has left the list; 9 and 10 remain in their order, with the failed one in front, so
    // a further call would begin with it.
    ASSERT_EQ(updater->getPendingArtifacts().size(), 2u);
    EXPECT_EQ(updater->getPendingArtifacts()[0].id, 9);

    updater->setPendingArtifacts({});
    // Having nothing to apply counts as success.
    EXPECT_TRUE(updater->applyUpdates());
}

// The first update brings a plug-in library and asks for it to be loaded; the second asks for it
// to be unloaded again. Both requests travel as metadata beside the archive, in the form
// name-version.
TEST_F(UpdaterApplyTest, MetadataLoadsAndUnloadsPlugins)
{
    const std::string plugins = appDir + "/plugins";
    QDir().mkpath(QString::fromStdString(plugins));
    // The library is unpacked into this folder, so it has to be among the plug-in locations for
    // the project to find it.
    Settings::instance().set_plugins_locations({QString::fromStdString(plugins)});
    makeUpdater();
    // The leading "@" makes makeZip() copy the file at this path; without it the path itself would
    // become the entry's text.
    const std::string library =
        "@" + Testing::testPluginPath("WeftPluginPinTest-1.0.0.so").toStdString();
    updater->setPendingArtifacts({pendingUpdate(
        12, "3.6.1", versioned("3.6.1", {{"app/plugins/WeftPluginPinTest-1.0.0.so", library}}), "/",
        {{"plugin-enable", "PinTest-1.0.0"}})});
    ASSERT_TRUE(updater->applyUpdates());
    FilterPluginElement* plugin =
        project->getFilterPlugin("PinTest", Weft::Core::ComponentVersion("1.0.0"));
    // The pointer is used right below and again after the second update, so the test must stop
    // here if it is null.
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(plugin->isLoaded());

    // "Missing-1.0.0" names a plug-in that is not there. The update must still succeed, so an
    // unknown name is no reason to fail it.
    updater->setPendingArtifacts(
        {pendingUpdate(13, "3.6.2", versioned("3.6.2", {{"app/readme.txt", "r"}}), "/",
                       {{"plugin-disable", "PinTest-1.0.0"}, {"plugin-enable", "Missing-1.0.0"}})});
    ASSERT_TRUE(updater->applyUpdates());
    // Asks the element obtained before the second update: its library is unloaded, while the
    // element itself stays.
    EXPECT_FALSE(plugin->isLoaded());
}

// A small shell script plays the installer and leaves a marker file when it runs, so the test sees
// the start itself and not only the return value.
TEST_F(UpdaterApplyTest, TheInstallerRunsOnlyWhenSigned)
{
    const std::string marker = root() + "/marker";
    // Written aside and renamed: the marker appears with its whole text.
    const std::string script = "#!/bin/sh\necho \"$#\" > '" + marker + ".new' && mv '" + marker +
                               ".new' '" + marker + "'\n";
    struct Case
    {
        const char* label;
        std::string signature; // empty: the server has none
        bool started;
    };
    // The second signature is a genuine one made for other bytes, so having some signature is not
    // enough: it must fit this file.
    const Case cases[] = {
        {"signed", sign(script), true},
        {"signed for other bytes", sign("other"), false},
        {"unsigned", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A new server for each case, so the signature served for the first one cannot be found by
        // the unsigned one.
        Larder::Testing::LarderServer fresh;
        QSettings().setValue(UpdaterClient::ServerKey, QString::fromStdString(fresh.url()));
        // The checksum is right in all cases, which leaves the signature as the only thing that
        // can stop the start.
        fresh.serveSha1(11, sha1Of(script));
        if (!c.signature.empty())
            fresh.serve("/apiv0/artifact/11/signature", {200, c.signature});
        // Otherwise the marker of the signed case would look like a start in the next two.
        QFile::remove(QString::fromStdString(marker));
        makeUpdater();
        Larder::Client::Artifact installer;
        installer.id = 11;
        installer.type = "bench-bundle";
        installer.version = "3.7.0";
        installer.filename = "setup.run";
        // Downloads are placed without the executable bit.
        writeFile(repoDir + "/setup.run", script);
        // The script cannot be executed in this state, so the signed case also shows that
        // applyNewVersion() makes it runnable.
        QFile::setPermissions(QString::fromStdString(repoDir + "/setup.run"),
                              QFile::ReadOwner | QFile::WriteOwner);
        updater->setPendingArtifacts({installer});
        EXPECT_EQ(updater->applyNewVersion(), c.started);
        if (c.started)
        {
            // The installer runs as a process of its own and may finish after applyNewVersion()
            // has returned, so its marker is waited for.
            ASSERT_TRUE(QTest::qWaitFor([&] { return exists(marker); }, 10000));
            EXPECT_EQ(readFile(marker), "0\n"); // no arguments
        }
        else
        {
            // That nothing starts can only be watched for a while; a wrongly started script gets
            // this time to show itself.
            QTest::qWait(200);
            EXPECT_FALSE(exists(marker));
        }
        updater.reset();
    }
}

} // namespace
} // namespace Bench
