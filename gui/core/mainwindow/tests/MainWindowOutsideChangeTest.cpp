// Save over a project file that another program changed since the window
// read or wrote it: the project opened, saved here or restored from a
// crash's autosave; the change a touch, an edit, a removal or a FIFO in the
// file's place. A change of the bytes is asked about, and nothing is
// written before the answer; the window's own saves ask nothing.
#include "HomeWindowFixture.h"
#include "Watchdog.h"

#include "Bench/AutosaveStore.h"
#include "Bench/Autosaver.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectVersioning.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Testing/Fifo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <chrono>
#include <functional>
#include <memory>

namespace Bench
{
namespace
{

using Start = std::function<void()>;

class MainWindowOutsideChangeTest : public Testing::HomeWindowFixture
{
protected:
    MainWindowOutsideChangeTest() : own(_dir.filePath("My Projects/demo.flow"))
    {
        QDir().mkpath(QFileInfo(own).absolutePath());
        window().createNewProject(true);
    }

    void edit(const QString& name) { project->getFilterManagers().front()->setElementName(name); }

    static QByteArray read(const QString& path)
    {
        if (!QFileInfo(path).isFile())
            return "(no file)"; // a FIFO's open would wait
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    QStringList titles() const
    {
        QStringList list;
        for (const Testing::PresentedDialog& dialog : presenter.presented())
            list << dialog.title;
        return list;
    }

    static QStringList versionCopies()
    {
        return QDir(ProjectVersioning::defaultFolder()).entryList({"demo_*.flow"});
    }

    // Every case starts from nothing: no file, no autosave, no copy, a new
    // project.
    void reset()
    {
        window().undoStack().setClean();
        window().createNewProject(true);
        window().cleanAutosaveFiles();
        QFile::remove(own);
        QDir(ProjectVersioning::defaultFolder()).removeRecursively();
        crashed.clear();
        presenter.clear();
    }

    // demo.flow holding the flow "Before", as the user once saved it.
    void writeOwn()
    {
        edit("Before");
        ProjectWriter(*project).write(own);
    }

    // The ways a window comes to hold demo.flow with the unsaved edit
    // "Mine". change is what the other program does, at the time it does it:
    // while the window is open, or, around a restore, while no instance runs.
    Start opened(const Start& change)
    {
        return [this, change]
        {
            writeOwn();
            window().openFile(own);
            edit("Mine");
            change();
        };
    }

    Start savedHere(const Start& change)
    {
        return [this, change]
        {
            edit("Before");
            presenter.answerFile(own);
            EXPECT_TRUE(window().onActionSaveAsProjectTriggered());
            edit("Mine");
            change();
        };
    }

    enum class Note
    {
        Written,     // as this version writes it: the file and what it held
        OfAnOlderOne // the file alone
    };
    enum class When
    {
        WhileNoInstanceRuns,
        AfterTheRestore
    };
    Start restored(const Start& change, When when, Note note = Note::Written)
    {
        return [this, change, when, note]
        {
            writeOwn();
            window().openFile(own);
            edit("Mine");
            crashed = window().autosaver().getStore().getFilePath("demo");
            EXPECT_TRUE(window().autosaver().writeNow());
            EXPECT_EQ(AutosaveStore::getOrigin(QFileInfo(crashed)).digest,
                      ProjectTrust::digestOf(read(own)));
            destroyWindow(); // the crash
            if (note == Note::OfAnOlderOne)
                AutosaveStore::setOrigin(crashed, {own, ""});
            if (when == When::WhileNoInstanceRuns)
                change();
            presenter.answerButton(QMessageBox::Yes);
            EXPECT_TRUE(window().tryOpenAutosaveFile());
            EXPECT_TRUE(window().get_opened());
            EXPECT_TRUE(window().get_modified());
            if (when == When::AfterTheRestore)
                change();
            presenter.clear();
        };
    }

    // What the other program does to demo.flow.
    const Start nothing = [] {};
    const Start touch = [this]
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                         QFileDevice::FileModificationTime);
    };
    // Its size and time stay: only the bytes tell.
    const Start rewrite = [this]
    {
        const QDateTime time = QFileInfo(own).lastModified();
        QByteArray bytes = read(own);
        ASSERT_TRUE(bytes.contains("\"Before\""));
        bytes.replace("\"Before\"", "\"Theirs\"");
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.flush();
        file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    const Start remove = [this] { ASSERT_TRUE(QFile::remove(own)); };
    const Start fifo = [this] { ASSERT_TRUE(Testing::makeFifo(own)); };

    const QString own;
    QString crashed; // the autosave a restore took the project from
};

TEST_F(MainWindowOutsideChangeTest, OnlyAChangeOfTheBytesIsAskedAndCancelWritesNothing)
{
    const struct
    {
        const char* what;
        const Start& change;
        bool asked;
    } changes[] = {
        {"no change", nothing, false},
        {"touched", touch, false},
        {"edited, its size and time kept", rewrite, true},
        {"removed", remove, false},
        {"a FIFO in its place", fifo, true},
    };
    for (const auto& c : changes)
    {
        const struct
        {
            const char* what;
            Start start;
        } starts[] = {
            {"opened", opened(c.change)},
            {"saved here", savedHere(c.change)},
            {"restored, changed while no instance ran",
             restored(c.change, When::WhileNoInstanceRuns)},
            {"restored, changed after", restored(c.change, When::AfterTheRestore)},
            {"restored from an older note, changed after",
             restored(c.change, When::AfterTheRestore, Note::OfAnOlderOne)},
        };
        for (const auto& s : starts)
        {
            SCOPED_TRACE(std::string(s.what) + ", " + c.what);
            reset();
            s.start();
            const bool wasFile = QFileInfo(own).isFile();
            const QByteArray before = read(own);
            presenter.clear();
            if (c.asked)
                presenter.answerButtonText("Cancel");
            bool saved = false;
            {
                // A save that waits on the FIFO fails here instead of hanging.
                const Watchdog watchdog(std::chrono::seconds(10), "the save",
                                        Testing::fifoWriter(own));
                saved = window().onActionSaveProjectTriggered();
            }
            EXPECT_EQ(saved, !c.asked);
            EXPECT_EQ(titles(), c.asked ? QStringList{"Project file changed"} : QStringList())
                << titles().join(", ").toStdString();
            if (c.asked)
            {
                EXPECT_EQ(QFileInfo(own).isFile(), wasFile);
                EXPECT_EQ(read(own), before) << "the other program's file stays";
                EXPECT_TRUE(versionCopies().isEmpty()) << "nothing written, not even a copy";
                EXPECT_TRUE(window().get_modified());
                EXPECT_TRUE(crashed.isEmpty() || QFile::exists(crashed)) << "the autosave stays";
            }
            else
            {
                EXPECT_TRUE(read(own).contains("\"Mine\""));
                EXPECT_FALSE(window().get_modified());
                EXPECT_FALSE(!crashed.isEmpty() && QFile::exists(crashed));
            }
        }
    }
}

// Overwrite writes the project over the other program's file, whose bytes
// stay in the versioning copy; Save As keeps that file and makes the
// chosen one the project's own; a cancelled dialog or a closed box writes
// nothing. Either way the next save of the window's own file asks nothing.
TEST_F(MainWindowOutsideChangeTest, EachAnswerDoesWhatItSays)
{
    const QString elsewhere = _dir.filePath("My Projects/mine.flow");
    const struct
    {
        const char* what;
        std::function<void(Testing::AnsweringPresenter&)> answers;
        bool saved;
        QString file; // the project's file afterwards
    } answers[] = {
        {"Overwrite", [](auto& p) { p.answerButtonText("Overwrite"); }, true, own},
        {"Save As...",
         [&](auto& p)
         {
             p.answerButtonText("Save As...");
             p.answerFile(elsewhere);
         },
         true, elsewhere},
        {"Save As..., its dialog cancelled", [](auto& p) { p.answerButtonText("Save As..."); },
         false, own},
        {"the box closed", [](auto&) {}, false, own},
    };
    const struct
    {
        const char* what;
        Start start;
    } starts[] = {
        {"opened", opened(rewrite)},
        {"restored, changed while no instance ran", restored(rewrite, When::WhileNoInstanceRuns)},
    };
    for (const auto& s : starts)
        for (const auto& a : answers)
        {
            SCOPED_TRACE(std::string(s.what) + ", " + a.what);
            reset();
            QFile::remove(elsewhere);
            s.start();
            const QByteArray theirs = read(own);
            a.answers(presenter);
            EXPECT_EQ(window().onActionSaveProjectTriggered(), a.saved);
            EXPECT_EQ(titles().value(0), "Project file changed");
            EXPECT_EQ(project->getFilePath(), a.file);
            EXPECT_EQ(window().get_modified(), !a.saved);
            if (a.file == elsewhere)
            {
                EXPECT_EQ(read(own), theirs);
                EXPECT_TRUE(read(elsewhere).contains("\"Mine\""));
            }
            else if (a.saved)
            {
                EXPECT_TRUE(read(own).contains("\"Mine\""));
                ASSERT_EQ(versionCopies().size(), 1);
                EXPECT_EQ(read(ProjectVersioning::defaultFolder() + "/" + versionCopies().front()),
                          theirs);
            }
            else
            {
                EXPECT_EQ(read(own), theirs);
                EXPECT_FALSE(QFile::exists(elsewhere));
                EXPECT_TRUE(versionCopies().isEmpty());
                continue;
            }
            edit("Again");
            presenter.clear();
            EXPECT_TRUE(window().onActionSaveProjectTriggered());
            EXPECT_TRUE(presenter.presented().empty()) << titles().join(", ").toStdString();
            EXPECT_TRUE(read(a.file).contains("\"Again\""));
        }
}

// The question comes wherever a save does: Yes to "Save project" before a
// new project, then Cancel, keeps the project and the other's file.
TEST_F(MainWindowOutsideChangeTest, ASaveBeforeANewProjectAsksToo)
{
    opened(rewrite)();
    const QByteArray theirs = read(own);
    presenter.clear();
    presenter.answerButton(QMessageBox::Yes);
    presenter.answerButton(QMessageBox::Cancel);
    window().onActionNewProjectTriggered();
    EXPECT_EQ(titles(), (QStringList{"Save project", "Project file changed"}));
    EXPECT_EQ(read(own), theirs);
    EXPECT_EQ(project->getFilterManagers().front()->getElementName(), "Mine");
    EXPECT_TRUE(window().get_modified());
}

// What the window wrote itself is never taken for another program's
// change: the first save of a new project, Save As to a new file, and the
// saves that follow them ask only where a never saved project goes.
TEST_F(MainWindowOutsideChangeTest, TheWindowsOwnSavesAskNothing)
{
    const QString first = _dir.filePath("first.flow");
    const QString second = _dir.filePath("second.flow");
    const auto save = [this] { return window().onActionSaveProjectTriggered(); };
    const auto saveAs = [this] { return window().onActionSaveAsProjectTriggered(); };
    const struct
    {
        const char* what;
        bool edited;
        std::function<bool()> save;
        QString chosen; // the answer of the file dialog, when there is one
        QString file;
    } saves[] = {
        {"the first save of a new project", true, save, first, first},
        {"a save right after it", true, save, "", first},
        {"Save As to a new file", true, saveAs, second, second},
        {"a save right after that", true, save, "", second},
        {"a save without a change", false, save, "", second},
    };
    int edits = 0;
    for (const auto& s : saves)
    {
        SCOPED_TRACE(s.what);
        if (s.edited)
            edit(QString("Edit %1").arg(++edits));
        presenter.clear();
        if (!s.chosen.isEmpty())
            presenter.answerFile(s.chosen);
        EXPECT_TRUE(s.save());
        EXPECT_EQ(titles(), s.chosen.isEmpty() ? QStringList() : QStringList{"Save project"})
            << titles().join(", ").toStdString();
        EXPECT_EQ(project->getFilePath(), s.file);
        EXPECT_TRUE(read(s.file).contains(QString("\"Edit %1\"").arg(edits).toUtf8()));
        EXPECT_FALSE(window().get_modified());
    }
}

} // namespace
} // namespace Bench
