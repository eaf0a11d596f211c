// Autosave, its restore at start and the recent projects on the real main
// window, with the user's folders in a temporary home.
#include "HomeWindowFixture.h"

#include "Bench/AutosaveStore.h"
#include "Bench/Autosaver.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Testing/Fifo.h"
#include "Bench/Testing/TextFile.h"
#include "Bench/Testing/WarningCapture.h"
#include "Watchdog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>

namespace Bench
{
namespace
{

// Drives the main window through autosaving, restoring after a crash and the list of recent
// projects. The autosave timer is not waited for: a test changes the project and calls the timeout
// handler itself. For a restore it plants a file with leftByACrash(), gives the presenter its
// answer and only then calls tryOpenAutosaveFile(), because the question is asked inside that
// call. The clean state of the undo stack and the window's modified state decide when an autosave
// is written, and saving the restored project is what removes it.
class MainWindowAutosaveTest : public Testing::HomeWindowFixture
{
protected:
    // Switched on in the shared settings, so the tests do not depend on what was set there before.
    MainWindowAutosaveTest() { Settings::instance().set_savefile_autosave(true); }

    // Renaming the first flow is enough to make the project modified. The project must have at
    // least one flow.
    void edit(const QString& name) { project->getFilterManagers().front()->setElementName(name); }

    QStringList flowNames() const
    {
        QStringList names;
        for (FilterManagerElement* flow : project->getFilterManagers())
            names << flow->getElementName();
        return names;
    }

    // An autosave a crashed instance left, holding one flow of that name.
    static QString leftByACrash(const QString& file, const QString& flow)
    {
        // The folder "crashed" stands for that of another instance, found under the common root.
        const QString path = AutosaveStore::defaultRoot() + "/crashed/" + file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile autosave(path);
        EXPECT_TRUE(autosave.open(QIODevice::WriteOnly));
        // The flow's name goes into the XML as it is, so it must not hold characters such as
        // quotes or "<".
        autosave.write("<Project><FilterManager name=\"" + flow.toUtf8() +
                       "\"></FilterManager></Project>");
        return path;
    }
};

TEST_F(MainWindowAutosaveTest, OneAutosavePerStretchOfModification)
{
    window().createNewProject(true);
    const QString file = window().autosaver().getStore().getFilePath("");
    // Nothing was changed yet, so the timeout must not write a file.
    window().onAutosaveTimeout();
    EXPECT_FALSE(QFile::exists(file));

    edit("A");
    window().onAutosaveTimeout();
    EXPECT_TRUE(QFile::exists(file)) << "a never saved project is ~.flow";
    // The file is removed so that a second write would show.
    QFile::remove(file);
    edit("B");
    window().onAutosaveTimeout();
    EXPECT_FALSE(QFile::exists(file)) << "still the same stretch";

    // Ends the stretch as a save would, but without writing anything. The next edit therefore
    // begins a new one and gets its own autosave.
    window().undoStack().setClean();
    edit("C");
    window().onAutosaveTimeout();
    EXPECT_TRUE(QFile::exists(file));
    // An autosave does not count as a save: the project stays modified and still has no file of
    // its own.
    EXPECT_TRUE(window().get_modified()) << "the project itself is untouched";
    EXPECT_FALSE(window().get_opened());
}

// A restored project holds changes no file has: it is modified, and it is
// its own file again when the autosave notes one, which Save then writes
// without asking where; an autosave noting no file of the project is saved
// where the user says.
TEST_F(MainWindowAutosaveTest, RestoreYesGivesBackAModifiedProjectOfItsOwnFile)
{
    const QString own = _dir.filePath("My Projects/demo.flow");
    QDir().mkpath(QFileInfo(own).absolutePath());
    const struct
    {
        const char* what;
        QString note; // none when empty
        // Whether the project is tied to its own file again. This holds only when the note names a
        // file that fits the autosave: "~demo.flow" goes with demo.flow, not with other.flow.
        bool opened;
    } cases[] = {
        {"noting its file", own, true},
        {"noting nothing", "", false},
        {"noting another project's file", _dir.filePath("My Projects/other.flow"), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removed in each round, so that finding it later proves that this round's Save wrote it.
        QFile::remove(own);
        presenter.clear();
        const QString crashed = leftByACrash("~demo.flow", "Restored");
        AutosaveStore::setOrigin(crashed, {c.note, ""});
        presenter.answerButton(QMessageBox::Yes);
        EXPECT_TRUE(window().tryOpenAutosaveFile());
        ASSERT_FALSE(presenter.presented().empty());
        EXPECT_EQ(presenter.presented().front().text,
                  "An autosave project 'demo' exists from the last session, do you want to "
                  "restore it?");
        EXPECT_TRUE(flowNames().contains("Restored"));
        // The name comes from the autosave itself, "~demo.flow" without "~" and suffix, so it is
        // the same even when nothing was noted.
        EXPECT_EQ(project->getFileName(), "demo");
        EXPECT_TRUE(window().get_modified());
        EXPECT_TRUE(window().isWindowModified());
        // There is nothing to undo, so the modified state checked above cannot come from commands
        // on the undo stack.
        EXPECT_EQ(window().undoStack().count(), 0);
        EXPECT_EQ(window().get_opened(), c.opened);
        EXPECT_TRUE(QFile::exists(crashed)) << "kept until the project is saved";

        presenter.clear();
        // A file is given only where the question is expected. With its own file known, Save must
        // not open any dialog.
        if (!c.opened)
            presenter.answerFile(_dir.filePath("chosen.flow"));
        EXPECT_TRUE(window().onActionSaveProjectTriggered());
        EXPECT_EQ(presenter.presented().empty(), c.opened) << "asked where to save";
        // Without a noted file the project went to chosen.flow, so its own path must still be
        // empty.
        EXPECT_EQ(QFile::exists(own), c.opened);
        if (c.opened)
        {
            QFile saved(own);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_TRUE(saved.readAll().contains("\"Restored\""));
        }
        EXPECT_FALSE(window().get_modified());
        EXPECT_FALSE(QFile::exists(crashed)) << "saved, the autosave is not needed";
        // The note lies beside the autosave under the same name with ".origin" added, and it goes
        // together with it.
        EXPECT_FALSE(QFile::exists(crashed + ".origin"));
    }
}

// The autosave of a restored project that was replaced unsaved stays until
// the cleaning at exit: saving the next project leaves it.
TEST_F(MainWindowAutosaveTest, AReplacedRestoredProjectLeavesItsAutosave)
{
    const QString crashed = leftByACrash("~demo.flow", "Restored");
    presenter.answerButton(QMessageBox::Yes);
    ASSERT_TRUE(window().tryOpenAutosaveFile());
    presenter.answerButton(QMessageBox::No); // do not save the restored changes
    EXPECT_TRUE(window().createNewProject(true));
    // The question about the restored changes is the latest box; the one about restoring came
    // before it.
    EXPECT_EQ(presenter.presented().back().title, "Save project");
    presenter.answerFile(_dir.filePath("next.flow"));
    EXPECT_TRUE(window().onActionSaveProjectTriggered());
    // The project saved here is no longer the restored one, so its Save has no claim on that
    // autosave.
    EXPECT_TRUE(QFile::exists(crashed));
    window().cleanAutosaveFiles();
    EXPECT_FALSE(QFile::exists(crashed));
}

TEST_F(MainWindowAutosaveTest, RestoreNoRemovesTheAutosaves)
{
    // "~.flow" is the autosave of a project that never had a name, so the question calls it 'New
    // project'.
    const QString crashed = leftByACrash("~.flow", "Restored");
    presenter.answerButton(QMessageBox::No);
    EXPECT_FALSE(window().tryOpenAutosaveFile());
    EXPECT_TRUE(presenter.presented().front().text.contains("'New project'"));
    EXPECT_FALSE(QFile::exists(crashed));
    EXPECT_FALSE(flowNames().contains("Restored"));
    // Cleared so that only boxes of the second attempt are counted.
    presenter.clear();
    EXPECT_FALSE(window().tryOpenAutosaveFile());
    EXPECT_TRUE(presenter.presented().empty()) << "nothing left to offer";
}

// What stands beside an autosave, or in its place, is never waited on and
// never read through a link: a note that is a FIFO, a link to another file
// or a folder leaves the project restored without its file, the log naming
// the note alone; an autosave that is a link or a FIFO is not offered.
TEST_F(MainWindowAutosaveTest, TheRestoreReadsOnlyRegularFilesWithoutWaiting)
{
    const QString folder = AutosaveStore::defaultRoot() + "/crashed";
    const QString own = _dir.filePath("My Projects/demo.flow");
    QDir().mkpath(QFileInfo(own).absolutePath());
    const QByteArray secret = "the text of another file";
    // The first line names the project's own file. If the link were followed, the project could
    // get that file, and the second line could turn up in the log.
    const QString other =
        Testing::writeTextFile(_dir.filePath("other.txt"), own.toUtf8() + "\n" + secret);
    // Holds a note that would be right in every way, so only its being a link keeps it from being
    // used.
    const QString naming = Testing::writeTextFile(_dir.filePath("naming.txt"), own.toUtf8());
    const QString linked = Testing::writeTextFile(
        _dir.filePath("linked.flow"), "<Project><FilterManager name=\"Linked\"/></Project>");
    const auto link = [](const QString& target, const QString& path)
    { return QFile::link(target, path); };
    const struct
    {
        const char* what;
        QString file; // the autosave, or its note
        // Puts the odd file, link or folder at the given path and tells whether that worked.
        std::function<bool(const QString&)> make;
        bool offered;
    } cases[] = {
        {"a FIFO note", "~demo.flow.origin", Testing::makeFifo, true},
        {"a note that links to another file", "~demo.flow.origin",
         [&](const QString& path) { return link(other, path); }, true},
        {"a note that links to a file naming the project's", "~demo.flow.origin",
         [&](const QString& path) { return link(naming, path); }, true},
        {"a folder for a note", "~demo.flow.origin",
         [](const QString& path) { return QDir().mkpath(path); }, true},
        {"an autosave that links to a project", "~demo.flow",
         [&](const QString& path) { return link(linked, path); }, false},
        {"a FIFO autosave", "~demo.flow", Testing::makeFifo, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        window().undoStack().setClean();
        // Each round starts from a new project, so a flow called "Restored" can only come from
        // this round's restore.
        window().createNewProject(true);
        presenter.clear();
        if (c.offered)
            leftByACrash("~demo.flow", "Restored");
        // The folder was removed above, and leftByACrash() makes it again only in the cases with a
        // real autosave.
        QDir().mkpath(folder);
        const QString file = folder + "/" + c.file;
        ASSERT_TRUE(c.make(file));
        presenter.answerButton(QMessageBox::Yes);
        Testing::WarningCapture warnings;
        // Declared outside the inner block, which ends the watchdog right after the restore, so
        // that the ten seconds cover nothing else.
        bool restored = false;
        {
            // A read that waits on the FIFO fails here instead of hanging.
            const Watchdog watchdog(std::chrono::seconds(10), "the restore",
                                    Testing::fifoWriter(file));
            restored = window().tryOpenAutosaveFile();
        }
        EXPECT_EQ(restored, c.offered);
        EXPECT_EQ(flowNames().contains("Restored"), c.offered);
        EXPECT_FALSE(flowNames().contains("Linked"));
        EXPECT_FALSE(window().get_opened()) << "no file of its own";
        // The question about restoring is the only box allowed, and an autosave that is not
        // offered brings none.
        EXPECT_EQ(presenter.presented().size(), c.offered ? 1u : 0u);
        if (c.offered)
        {
            // In the offered cases the path is that of the note, and at least one warning has to
            // contain it.
            const auto named = std::find_if(warnings.texts.begin(), warnings.texts.end(),
                                            [&](const std::string& text)
                                            { return text.find(file.toStdString()) != text.npos; });
            EXPECT_NE(named, warnings.texts.end()) << "the log names the note";
        }
        // Neither the log nor a box may repeat text of the file behind the link.
        for (const std::string& text : warnings.texts)
            EXPECT_EQ(text.find(secret.toStdString()), text.npos) << text;
        for (const auto& box : presenter.presented())
            EXPECT_FALSE(box.text.contains(secret)) << box.text.toStdString();
    }
}

TEST_F(MainWindowAutosaveTest, RecentProjects)
{
    auto saved = [this](const QString& name)
    {
        const QString path = _dir.filePath(name);
        ProjectWriter(*project).write(path);
        return path;
    };
    // The two names differ only in case and have to stay two entries, which takes a file system
    // that tells them apart.
    const QString a = saved("a.flow");
    const QString upper = saved("A.flow");
    window().openFile(a);
    window().openFile(upper);
    window().openFile(a);
    // Opening a file again moves it to the front instead of listing it twice: a, then A before a,
    // then a before A.
    EXPECT_EQ(window().getMruProjects(), (QStringList{a, upper}));

    // Ten more projects make twelve in all. The list keeps the latest ten, so both earlier ones
    // drop out and p9.flow is the last opened.
    for (int i = 0; i < 10; ++i)
        window().openFile(saved(QString("p%1.flow").arg(i)));
    EXPECT_EQ(window().getMruProjects().size(), 10);
    EXPECT_EQ(window().getLastOpenedProject(), _dir.filePath("p9.flow"));
    EXPECT_FALSE(window().getMruProjects().contains(a));
    EXPECT_FALSE(window().getMruProjects().contains(upper));
}

} // namespace
} // namespace Bench
