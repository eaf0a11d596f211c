// The per-instance autosave folders: names of the files, which autosave is
// offered at start, and cleaning that never touches a live instance. Another
// running instance is a lock the test holds; a dead one is a folder whose
// lock is free.
#include "Bench/AutosaveStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace Bench
{
namespace
{

// Lays out on disk, under a temporary root, what several instances of the program would leave
// there, runs a real AutosaveStore on it and checks which files and folders remain. A lock file
// beside a folder, named after it with ".lock" added, marks its instance as running while a
// QLockFile holds it. A folder without a held lock counts as left by an ended instance. Tests set
// up files and locks before the call they check, and the helpers return paths or locks for later
// use.
class AutosaveStoreTest : public ::testing::Test
{
protected:
    // This subfolder is not created here, so a test can put a plain file in its place.
    QString root() const { return _root.path() + "/autosave"; }

    // A file dated `age` seconds ago.
    static QString touch(const QString& path, int age = 0)
    {
        // QFile creates no folders, so without this a file in the folder of a dead instance could
        // not be opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Project/>");
        file.flush(); // before the date, which a later flush would change
        file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                         QFileDevice::FileModificationTime);
        return path;
    }

    // A folder of an instance that still runs: its lock is held.
    std::unique_ptr<QLockFile> liveInstance(const QString& name)
    {
        // The caller must keep the returned pointer: destroying a QLockFile unlocks it, and the
        // folder would then count as a dead instance's.
        QDir().mkpath(root() + "/" + name);
        auto lock = std::make_unique<QLockFile>(root() + "/" + name + ".lock");
        // With 0 the lock never goes stale by age, however slowly a test runs.
        lock->setStaleLockTime(0);
        EXPECT_TRUE(lock->tryLock(0));
        return lock;
    }

    QTemporaryDir _root;
};

TEST_F(AutosaveStoreTest, EachInstanceWritesInAFolderItLocks)
{
    // Both stores live at once on the same root, so the second has to pass over the folder the
    // first one holds.
    AutosaveStore first(root());
    AutosaveStore second(root());
    EXPECT_TRUE(first.isLocked());
    EXPECT_NE(first.getFolder(), second.getFolder());
    EXPECT_TRUE(QFileInfo(first.getFolder()).isDir());
    EXPECT_EQ(first.getFilePath("demo"), first.getFolder() + "/~demo.flow");
    EXPECT_EQ(first.getFilePath(""), first.getFolder() + "/~.flow");
}

TEST_F(AutosaveStoreTest, DefaultRootIsTheUsersOwnDataFolder)
{
    EXPECT_TRUE(AutosaveStore::defaultRoot().endsWith("/autosave"));
    EXPECT_FALSE(AutosaveStore::defaultRoot().startsWith(QDir::tempPath()));
}

TEST_F(AutosaveStoreTest, OffersTheNewestAutosaveOfDeadInstancesOnly)
{
    // The last one written is ~middle.flow with 200 seconds, so only a comparison of dates across
    // both folders gives ~newest.flow with 100.
    touch(root() + "/dead1/~older.flow", 300);
    touch(root() + "/dead1/~newest.flow", 100);
    touch(root() + "/dead2/~middle.flow", 200);
    // Newer than the dead autosaves, but without the leading ~ it is no autosave.
    touch(root() + "/dead2/notes.flow", 0);
    auto live = liveInstance("live");
    touch(root() + "/live/~running.flow", 0);
    AutosaveStore store(root());
    // Age 0 makes this file and the running instance's newer than the expected one, so they must
    // be left out by whose they are, not by date.
    touch(store.getFilePath("mine"), 0);

    EXPECT_EQ(store.findNewestOffer().fileName(), "~newest.flow");
}

TEST_F(AutosaveStoreTest, NothingToOfferWithoutAutosaves)
{
    auto live = liveInstance("live");
    touch(root() + "/live/~running.flow");
    AutosaveStore store(root());
    EXPECT_FALSE(store.findNewestOffer().exists());
}

TEST_F(AutosaveStoreTest, CleaningRemovesOwnAndDeadAutosavesNeverALiveOnes)
{
    const QString dead = touch(root() + "/dead/~lost.flow");
    const QString kept = touch(root() + "/dead/other.txt");
    // Only an autosave lies in this folder, so cleaning empties it and the folder goes too, while
    // other.txt keeps the other dead folder.
    const QString emptyDead = touch(root() + "/emptydead/~.flow");
    auto live = liveInstance("live");
    const QString running = touch(root() + "/live/~running.flow");
    AutosaveStore store(root());
    const QString mine = touch(store.getFilePath("mine"));
    const QString note = touch(dead + ".origin");

    store.clean();

    EXPECT_FALSE(QFile::exists(mine));
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_FALSE(QFile::exists(note)) << "an autosave's note goes with it";
    EXPECT_TRUE(QFile::exists(kept)) << "only autosaves are removed";
    EXPECT_FALSE(QFileInfo::exists(root() + "/emptydead"));
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_TRUE(QFileInfo(store.getFolder()).isDir()) << "the own folder stays while it runs";
}

// The note beside an autosave names the project's own file and, since it
// knows it, what that file held; a note that names no file of that project,
// in a folder that exists, names nothing.
TEST_F(AutosaveStoreTest, TheNoteGivesTheProjectsOwnFile)
{
    const QString folder = _root.path() + "/My Projects";
    // A note counts only if the folder of the file it names exists. The file dash.flow itself is
    // never created, so it need not exist.
    QDir().mkpath(folder);
    const QString own = folder + "/dash.flow";
    const QString autosave = touch(root() + "/dead/~dash.flow");
    const QByteArray digest(64, 'a');
    // A note is taken or refused as a whole: a bad digest line loses the file name too. The long
    // note puts 1 << 17 = 131072 slashes before the good path.
    const struct
    {
        const char* what;
        QByteArray note; // none when null
        QString origin;
        QByteArray digest;
    } cases[] = {
        {"the file it came from, as older notes name it", own.toUtf8(), own, ""},
        {"the file and what it held", own.toUtf8() + "\nsha256 " + digest, own, digest},
        {"no note", QByteArray(), "", ""},
        {"a relative path", "dash.flow", "", ""},
        {"another project's name", (folder + "/other.flow").toUtf8(), "", ""},
        {"not a project file", (folder + "/dash.txt").toUtf8(), "", ""},
        {"a folder that is gone", (_root.path() + "/gone/dash.flow").toUtf8(), "", ""},
        {"far too long for a path", QByteArray(1 << 17, '/') + own.toUtf8(), "", ""},
        {"a line that is no digest", own.toUtf8() + "\nsha256 xyz", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one autosave, so without this the "no note" case would read the note of
        // the case before it.
        QFile::remove(autosave + ".origin");
        if (!c.note.isNull())
        {
            QFile note(autosave + ".origin");
            ASSERT_TRUE(note.open(QIODevice::WriteOnly));
            note.write(c.note);
        }
        const AutosaveStore::Origin origin = AutosaveStore::getOrigin(QFileInfo(autosave));
        EXPECT_EQ(origin.file, c.origin);
        EXPECT_EQ(origin.digest, QString(c.digest));
    }

    AutosaveStore::setOrigin(autosave, {own, digest});
    EXPECT_EQ(AutosaveStore::getOrigin(QFileInfo(autosave)).file, own);
    EXPECT_EQ(AutosaveStore::getOrigin(QFileInfo(autosave)).digest, QString(digest));
    AutosaveStore::setOrigin(autosave, {own, ""});
    EXPECT_EQ(AutosaveStore::getOrigin(QFileInfo(autosave)).file, own) << "as older notes";
    AutosaveStore::setOrigin(autosave, {});
    EXPECT_FALSE(QFile::exists(autosave + ".origin")) << "an empty one removes the note";

    AutosaveStore::setOrigin(autosave, {own, ""});
    AutosaveStore::remove(autosave);
    EXPECT_FALSE(QFile::exists(autosave));
    EXPECT_FALSE(QFile::exists(autosave + ".origin"));
}

TEST_F(AutosaveStoreTest, AnEndedStoreFreesItsFolderForTheNextStart)
{
    QString left;
    {
        // The inner scope ends this store before the next one starts. Its lock is freed, but the
        // folder stays because it still holds an autosave.
        AutosaveStore ended(root());
        left = touch(ended.getFilePath("crashed"));
    }
    AutosaveStore next(root());
    EXPECT_EQ(next.findNewestOffer().absoluteFilePath(), left);

    QString emptyFolder;
    {
        AutosaveStore clean(root());
        emptyFolder = clean.getFolder();
    }
    EXPECT_FALSE(QFileInfo::exists(emptyFolder)) << "an empty folder goes with its instance";
}

TEST_F(AutosaveStoreTest, AnUnusableRootGivesAPathThatCannotBeWritten)
{
    touch(root()); // a file where the folder should be
    AutosaveStore store(root());
    EXPECT_FALSE(store.isLocked());
    // A path is given even without a lock, so the failure shows only when the file is opened.
    QFile file(store.getFilePath("x"));
    EXPECT_FALSE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(store.findNewestOffer().exists());
    store.clean();
}

} // namespace
} // namespace Bench
