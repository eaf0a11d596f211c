// The metadata and the version of an update come from the server unsigned,
// beside the signed archive: each hostile value is refused before anything of
// the installation changes.
#include "UpdaterApplyFixture.h"

#include "Bench/Helpers.h"

#include <unistd.h>

namespace Bench
{
namespace
{

using Testing::writeFile;

class UpdaterMetadataTest : public Testing::UpdaterApplyFixture
{
};

TEST_F(UpdaterMetadataTest, HostileServerValuesAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir elsewhere;
    ASSERT_EQ(::symlink(elsewhere.path().toUtf8().constData(), (appDir + "/linked").c_str()), 0);
    // A sibling installation beside the application folder.
    writeFile(root() + "/data/keep.txt", "kept");
    writeFile(appDir + "/samples/s.flow", "old");
    QDir().mkpath(QString::fromStdString(appDir + "/sub"));
    QFile::setPermissions(QString::fromStdString(appDir + "/samples/s.flow"), QFile::ReadOwner);
    const std::map<std::string, std::string> plain = versioned("3.6.1", {{"app/new.txt", "N"}});
    const std::map<std::string, std::string> below{
        {"ProductVersion.txt", versionFile("3.6.1", "/app/sub")}, {"new.txt", "N"}};
    struct Case
    {
        const char* label;
        std::string version;
        std::map<std::string, std::string> entries;
        std::string installPath;
        Larder::Client::Metadatas more;
        std::string failure;
    };
    const Case cases[] = {
        {"an install path outside the installation",
         "3.6.1",
         plain,
         "/../outside",
         {},
         "Update install path outside the application folder: /../outside"},
        {"an install path of ..",
         "3.6.1",
         plain,
         "..",
         {},
         "Update install path outside the application folder: .."},
        {"a sibling folder",
         "3.6.1",
         below,
         "/data",
         {},
         "Update install path outside the application folder: /data"},
        {"a sibling folder by way of the application folder",
         "3.6.1",
         below,
         "/app/../data",
         {},
         "Update install path outside the application folder: /app/../data"},
        {"an absolute install path elsewhere",
         "3.6.1",
         plain,
         "/tmp/elsewhere",
         {},
         "Update install path outside the application folder: /tmp/elsewhere"},
        {"the application folder's absolute path",
         "3.6.1",
         plain,
         appDir,
         {},
         "Update install path outside the application folder: " + appDir},
        {"an install path through a link",
         "3.6.1",
         below,
         "/app/linked",
         {},
         "Update install path through a symbolic link: /app/linked"},
        {"a plug-in to enable with a path",
         "3.6.1",
         plain,
         "/",
         {{"plugin-enable", "../../PinTest-1.0.0"}},
         "Update plug-in name is not a plain name: ../../PinTest-1.0.0"},
        {"a plug-in to disable with a backslash",
         "3.6.1",
         plain,
         "/",
         {{"plugin-disable", "plugins\\PinTest-1.0.0"}},
         "Update plug-in name is not a plain name: plugins\\PinTest-1.0.0"},
        {"an empty plug-in name",
         "3.6.1",
         plain,
         "/",
         {{"plugin-enable", ""}},
         "Update plug-in name is not a plain name: "},
        {"an archive without a version file",
         "3.6.1",
         {{"app/new.txt", "N"}},
         "/",
         {},
         "The update's archive brings no ProductVersion.txt for the application folder"},
        {"a version file that lands beside the application folder",
         "3.6.1",
         {{"ProductVersion.txt", "3.6.1\n"}, {"app/new.txt", "N"}},
         "/",
         {},
         "The update's archive brings no ProductVersion.txt for the application folder"},
        {"a folder below without its version file",
         "3.6.1",
         {{"new.txt", "N"}},
         "/app/sub",
         {},
         "The update's archive brings no ProductVersion.txt at its root for sub"},
        {"a folder below serving the installed version again",
         "3.6.0",
         {{"ProductVersion.txt", versionFile("3.6.0", "/app/sub")}, {"new.txt", "N"}},
         "/app/sub",
         {},
         "The update's version 3.6.0 is not newer than the installed version 3.6.0"},
        {"a version file naming two install paths",
         "3.6.1",
         {{"ProductVersion.txt", versionFile("3.6.1", "/app/sub") + "install-path=/app\n"},
          {"new.txt", "N"}},
         "/app/sub",
         {},
         "The update's ProductVersion.txt names more than one install path"},
        {"a version the archive does not bring",
         "3.6.2",
         versioned("3.6.1", {{"app/new.txt", "N"}}),
         "/",
         {},
         "The update's version 3.6.2 is not the version its archive brings: 3.6.1"},
        {"the installed version served again",
         "3.6.0",
         versioned("3.6.0", {{"app/new.txt", "N"}}),
         "/",
         {},
         "The update's version 3.6.0 is not newer than the installed version 3.6.0"},
        {"an entry beside the application folder",
         "3.6.1",
         versioned("3.6.1", {{"data/keep.txt", "replaced"}}),
         "/",
         {},
         "Update entry outside the application folder: data/keep.txt"},
        {"a file that is also a folder",
         "3.6.1",
         versioned("3.6.1", {{"app/a", "1"}, {"app/a/b.txt", "2"}}),
         "/",
         {},
         "Damaged update archive: the file app/a is also a folder of the update"},
    };
    const std::string before = installation();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        makeUpdater();
        updater->setPendingArtifacts(
            {pendingUpdate(20, c.version, c.entries, c.installPath, c.more)});
        Testing::MessageLog log;
        EXPECT_FALSE(updater->applyUpdates());
        EXPECT_TRUE(log.contains("An error occured while installing the update"));
        EXPECT_TRUE(log.contains(c.failure));
        EXPECT_TRUE(log.contains("Cannot install update " + c.version));
        EXPECT_EQ(installation(), before);
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
        EXPECT_EQ(Helpers::getProductVersion().toStdString(), "3.6.0");
        EXPECT_TRUE(updater->hasUpdate());
        updater.reset();
    }
}

} // namespace
} // namespace Bench
