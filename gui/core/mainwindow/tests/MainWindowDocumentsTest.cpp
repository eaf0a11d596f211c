// The project document on the real main window: the state table as one
// scenario, the question before changes are dropped, Save As names, failed
// writes, opening, old project files, drops, import and Export Core.
#include "HomeWindowFixture.h"

#include "Bench/Autosaver.h"
#include "Bench/CentralView.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectVersioning.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Settings.h"
#include "Bench/SlideElement.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace Bench
{
namespace
{

// The commands run as they do for a user, except that presenter answers the dialogs. A test queues
// its answers before it calls the command, and can afterwards read from presented() which dialogs
// came up.
class MainWindowDocumentsTest : public Testing::HomeWindowFixture
{
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from a new project with
    // one flow, "Main", and one slide, "Slide".
    MainWindowDocumentsTest() { window().createNewProject(true); }

    // One undoable edit.
    void edit(const QString& name = "Edited")
    {
        // The name also serves as a marker: after a command, "Edited" means that the project is
        // still there and "Main" that a new one took its place. The project must have at least one
        // flow.
        project->getFilterManagers().front()->setElementName(name);
    }

    // Only builds the path. Neither the file nor the folders in the name are created, so tests
    // that need a subfolder call mkpath themselves.
    QString path(const QString& name) const { return _dir.filePath(name); }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // The marker text keeps a file that cannot be opened from passing for an empty one when
        // contents are compared.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    QStringList flowNames() const
    {
        QStringList names;
        for (FilterManagerElement* flow : project->getFilterManagers())
            names << flow->getElementName();
        return names;
    }

    // The titles of the dialogs in the order they came up, counted from the last
    // presenter.clear().
    QStringList titles() const
    {
        QStringList list;
        for (const Testing::PresentedDialog& dialog : presenter.presented())
            list << dialog.title;
        return list;
    }

    // A drag over the central view that ends in a drop, as the application
    // delivers it: the drop reaches only a view that took the drag.
    void drop(const QList<QUrl>& urls)
    {
        // Qt delivers the drag and drop events of a scrolling view to its viewport, so that is
        // where they are sent.
        QWidget* viewport = window().get_centralView()->viewport();
        QMimeData data;
        // The events keep only a pointer to the data. It lives to the end of this method, and
        // sendEvent returns only after the event is handled, so it outlasts both deliveries.
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
};

// The steps build on one another: each takes the window as the one before left it, so their order
// cannot be changed.
TEST_F(MainWindowDocumentsTest, StateTableAsOneScenario)
{
    MainWindow& w = window();
    EXPECT_FALSE(w.get_opened());
    EXPECT_FALSE(w.get_modified());
    EXPECT_EQ(flowNames(), QStringList{"Main"});
    ASSERT_EQ(project->getSlides().size(), 1);
    EXPECT_EQ(project->getSlides().front()->getElementName(), "Slide");

    edit();
    EXPECT_TRUE(w.get_modified());
    EXPECT_TRUE(w.isWindowModified());

    // The name is given without a suffix; saving adds it, so "demo" becomes demo.flow on disk
    // while the project's file name stays "demo".
    presenter.answerFile(path("demo"));
    EXPECT_TRUE(w.onActionSaveProjectTriggered()) << "never saved: Save As";
    EXPECT_TRUE(QFile::exists(path("demo.flow")));
    EXPECT_TRUE(w.get_opened());
    EXPECT_FALSE(w.get_modified());
    EXPECT_EQ(project->getFileName(), "demo");

    // No file answer is queued for this save, since the project now has a file. The first save
    // replaced nothing and the second replaced one file, which makes one kept copy.
    edit("Again");
    EXPECT_TRUE(w.onActionSaveProjectTriggered());
    EXPECT_FALSE(w.get_modified());
    EXPECT_EQ(QDir(ProjectVersioning::defaultFolder()).entryList({"demo_*.flow"}).size(), 1)
        << "the file it replaced was kept";

    // Clears the opened state, so that the check after the next step shows that openFile() set it.
    w.updateAsNewProject();
    EXPECT_FALSE(w.get_opened());

    w.openFile(path("demo.flow"));
    EXPECT_TRUE(w.get_opened());
    EXPECT_FALSE(w.get_modified());
    // "Again" is the second edit, so the file on disk is the one from the second save.
    EXPECT_EQ(flowNames(), QStringList{"Again"});
    EXPECT_EQ(w.getLastOpenedProject(), path("demo.flow"));

    w.openFile(path("missing.flow"));
    // The list covers the whole scenario. "Save project" is the file dialog of the first save; the
    // second save showed no dialog, and opening the missing file added only the error.
    EXPECT_EQ(titles(), QStringList{"Save project"} << "Loading error")
        << titles().join(", ").toStdString();
    EXPECT_FALSE(w.get_opened()) << "a failed open leaves a new project";
    EXPECT_EQ(flowNames(), QStringList{"Main"});
}

TEST_F(MainWindowDocumentsTest, SaveQuestionAnswers)
{
    struct Case
    {
        const char* name;
        // Queues what the user does. The case "closed" queues nothing, so the question is
        // dismissed without a choice; "Yes, Save As cancelled" answers the question but not the
        // file dialog that follows. Both must keep the project.
        std::function<void(Testing::AnsweringPresenter&)> answers;
        bool replaced; // the New command went through
    } cases[] = {
        {"No", [](auto& p) { p.answerButton(QMessageBox::No); }, true},
        {"Cancel", [](auto& p) { p.answerButton(QMessageBox::Cancel); }, false},
        {"closed", [](auto&) {}, false},
        {"Yes, Save As cancelled", [](auto& p) { p.answerButton(QMessageBox::Yes); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts again from an unsaved project with one edit, because the case before
        // may have replaced the project or left it modified.
        window().createNewProject(true);
        edit();
        // Has to come before the answers are queued. It also drops the dialogs of the previous
        // case, so that front() below is the question of this one.
        presenter.clear();
        c.answers(presenter);
        window().onActionNewProjectTriggered();
        // The flow name and the modified state must agree: a replaced project is "Main" and
        // unmodified, a kept one is "Edited" and still modified.
        EXPECT_EQ(flowNames(), QStringList{c.replaced ? "Main" : "Edited"});
        EXPECT_EQ(window().get_modified(), !c.replaced);
        // Guards the two uses of front() below, which need at least one dialog.
        ASSERT_FALSE(presenter.presented().empty());
        EXPECT_EQ(presenter.presented().front().title, "Save project");
        EXPECT_EQ(presenter.presented().front().text,
                  "<html>The project <i>New project</i> has been modified.<br/>Do you want to "
                  "save these changes?");
    }
    window().createNewProject(true);
    edit();
    presenter.clear();
    // The answers are used in the order in which the dialogs appear: first the question, then the
    // file dialog of Save As. Only when both succeed does New go through.
    presenter.answerButton(QMessageBox::Yes);
    presenter.answerFile(path("kept"));
    window().onActionNewProjectTriggered();
    EXPECT_TRUE(QFile::exists(path("kept.flow")));
    EXPECT_EQ(flowNames(), QStringList{"Main"});
}

TEST_F(MainWindowDocumentsTest, SaveAsNamesAndAFailingWrite)
{
    // Each pair is the name typed and the file expected. The suffix is compared with regard to
    // case, so "a.FLOW" does not count as having it and gets another, while "c.flow" is left as it
    // is.
    const std::pair<QString, QString> cases[] = {
        {"a.FLOW", "a.FLOW.flow"}, {"b.txt", "b.txt.flow"}, {"c.flow", "c.flow"}};
    for (const auto& c : cases)
    {
        presenter.answerFile(path(c.first));
        EXPECT_TRUE(window().onActionSaveAsProjectTriggered());
        EXPECT_TRUE(QFile::exists(path(c.second))) << c.second.toStdString();
    }

    // An edit after the last successful save, so that the failing one has something to lose.
    edit();
    QDir().mkpath(path("taken.flow")); // a folder where the file should be
    presenter.clear();
    presenter.answerFile(path("taken.flow"));
    EXPECT_FALSE(window().onActionSaveAsProjectTriggered());
    // The first title is the file dialog, the second the message about the write that failed.
    EXPECT_EQ(titles(), (QStringList{"Save project", "Saving error"}));
    EXPECT_TRUE(window().get_modified()) << "the edits stay";
    EXPECT_EQ(flowNames(), QStringList{"Edited"});
    // The loop ended with c.flow. A Save As that fails must not move the project to the new path,
    // or the next plain save would go to a place that was never written.
    EXPECT_EQ(project->getFileName(), "c") << "the name of the last file written";
    EXPECT_EQ(project->getFilePath(), path("c.flow"));
}

// A project never saved is not offered the application's folder.
TEST_F(MainWindowDocumentsTest, FirstSaveStartsAmongTheUsersFiles)
{
    const QString documents = path("home/Documents");
    QDir().mkpath(documents);
    QString shown;
    // Stands in for the user: notes the folder in which the dialog opened and then cancels, so
    // nothing is saved and the command returns false.
    const auto look = [&](QDialog& dialog)
    {
        // The cast gives nullptr for any other kind of dialog, and the text recorded then makes
        // the comparison fail with a readable reason.
        const auto* files = qobject_cast<QFileDialog*>(&dialog);
        shown = files ? files->directory().absolutePath() : QString("(not a file dialog)");
        return int(QDialog::Rejected);
    };
    presenter.answer(look);
    EXPECT_FALSE(window().onActionSaveAsProjectTriggered());
    EXPECT_EQ(shown, documents);

    presenter.answerFile(path("mine/first.flow"));
    // The folder must exist before the command runs, because the save writes into it.
    QDir().mkpath(path("mine"));
    ASSERT_TRUE(window().onActionSaveAsProjectTriggered());
    // The new project has no file and so no folder of its own. What the dialog shows next can only
    // come from the folder remembered from the save before.
    window().createNewProject(true);
    // Queued again, as each answer serves one dialog.
    presenter.answer(look);
    EXPECT_FALSE(window().onActionSaveAsProjectTriggered());
    EXPECT_EQ(shown, path("mine")) << "the last folder used";
}

// Every file dialog of the project commands starts where the user's files
// are: for a project made from a sample (which lives in the application's
// folder) the user's documents, for an opened project its own folder.
TEST_F(MainWindowDocumentsTest, FileDialogsStartInTheUsersFolderNotTheSamples)
{
    const QString documents = path("home/Documents");
    QDir().mkpath(documents);
    QDir().mkpath(path("samples"));
    {
        // The inner block ends the life of the QFile, which closes it and writes its buffer out
        // before the sample is read below.
        QFile sample(path("samples/sample.flow"));
        ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
        sample.write("<Project>\n<Slide name=\"Sample\"/>\n</Project>\n");
    }
    window().newProjectFromTemplate(path("samples/sample.flow"));
    // A project made from a sample is not an opened one. If it were, its own folder would be the
    // samples folder and the expectation below would not apply.
    ASSERT_FALSE(window().get_opened());

    const struct
    {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"Save As", [this] { window().onActionSaveAsProjectTriggered(); }},
        {"Open", [this] { window().onActionOpenProjectTriggered(); }},
        {"Import", [this] { window().onActionImportProjectTriggered(); }},
        {"Export Core", [this] { window().onActionExportCoreTriggered(); }},
    };
    // Runs the commands one after another and cancels each dialog, so that none of them changes
    // the project or its folder for the next. The same function can therefore be used again after
    // the project is saved.
    const auto startFolders = [&]
    {
        QStringList folders;
        for (const auto& c : commands)
        {
            // Stays as it is when the command opens no dialog, so that case shows up in the list
            // instead of repeating the folder of the command before.
            QString shown = "(no dialog)";
            presenter.answer(
                [&shown](QDialog& dialog)
                {
                    const auto* files = qobject_cast<QFileDialog*>(&dialog);
                    shown =
                        files ? files->directory().absolutePath() : QString("(not a file dialog)");
                    return int(QDialog::Rejected);
                });
            c.run();
            // The command's name in front tells which one started in the wrong place when the
            // lists differ.
            folders << QString(c.command) + ": " + QDir(shown).absolutePath();
        }
        return folders;
    };
    // Builds the expected list with the same labels and the same path conversion, so the two lists
    // can differ only in the folder.
    const auto all = [&](const QString& folder)
    {
        QStringList folders;
        for (const auto& c : commands)
            folders << QString(c.command) + ": " + QDir(folder).absolutePath();
        return folders;
    };
    EXPECT_EQ(startFolders(), all(documents)) << "a project made from a sample";

    QDir().mkpath(path("mine"));
    presenter.answerFile(path("mine/own.flow"));
    // After this save the project has a folder of its own, and the four commands must move there
    // from the documents folder.
    ASSERT_TRUE(window().onActionSaveAsProjectTriggered());
    EXPECT_EQ(startFolders(), all(path("mine"))) << "a saved project";
}

// A project left full screen without slide buttons does not pass that on:
// every way to a new project starts its slide show in a window with buttons.
TEST_F(MainWindowDocumentsTest, NewProjectsShowTheirSlidesInAWindowWithButtons)
{
    const struct
    {
        const char* path;
        std::function<void()> make;
    } paths[] = {
        {"New empty flow", [this] { window().onActionNewProjectTriggered(); }},
        {"closing the project", [this] { window().closeCurrentProject(); }},
        {"the tutorial", [this] { window().onActionTutorialTriggered(QString()); }},
    };
    for (const auto& p : paths)
    {
        SCOPED_TRACE(p.path);
        // Both values differ from those expected below, "0" and "1", so the checks cannot pass
        // merely because nothing was reset. They are set anew for each way, since the one before
        // has reset them.
        project->setProperty("SlideState", "2");
        project->setProperty("SlideButtons", "0");
        window().onProjectCleaned(true); // nothing to ask about
        p.make();
        EXPECT_EQ(project->getPropertyValue("SlideState"), "0");
        EXPECT_EQ(project->getPropertyValue("SlideButtons"), "1");
        EXPECT_EQ(flowNames(), QStringList{"Main"});
    }
    window().onEscapePressed();
}

TEST_F(MainWindowDocumentsTest, AFailedSaveKeepsTheFileAndItsCopy)
{
    presenter.answerFile(path("demo.flow"));
    ASSERT_TRUE(window().onActionSaveAsProjectTriggered());
    // The bytes of the good save, used below as the measure for both the file and its copy.
    const QByteArray saved = read(path("demo.flow"));
    // The byte ff does not occur in valid UTF-8, so the property cannot be written as text and the
    // save fails. The space after it also ends the hex escape in the literal.
    project->setProperty("Author", std::string("bad \xff utf-8"));
    edit();

    EXPECT_FALSE(window().onActionSaveProjectTriggered());
    EXPECT_EQ(titles().back(), "Saving error");
    // The failure must leave the earlier file byte for byte as it was, not shortened or half
    // written.
    EXPECT_EQ(read(path("demo.flow")), saved);
    const QStringList copies = QDir(ProjectVersioning::defaultFolder()).entryList({"demo_*"});
    // The first save had no file to replace, so the one copy comes from the save that failed: it
    // is made even when the write does not succeed.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(read(ProjectVersioning::defaultFolder() + "/" + copies.front()), saved);
}

TEST_F(MainWindowDocumentsTest, OpeningNothingChangesNothing)
{
    edit();
    // The count after the edit. It would change if opening an empty path cleared the stack or
    // added a step, and the flow name shows that the project was not replaced either.
    const int commands = window().undoStack().count();
    window().openFile(QString());
    EXPECT_EQ(window().undoStack().count(), commands);
    EXPECT_EQ(flowNames(), QStringList{"Edited"});
}

// A file without a flow or a slide gets the defaults as it opens: that is
// no change of the user's, nothing to undo and nothing to save.
TEST_F(MainWindowDocumentsTest, OpeningAFileWithoutFlowOrSlideLeavesItUnmodified)
{
    const struct
    {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"no slide", "<Project><FilterManager name=\"Mine\"/></Project>"},
        {"no flow, no slide", "<Project/>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const QString file = path("bare.flow");
        QFile out(file);
        // Both cases write the same file name, so the longer text of the first has to be cut off
        // before the second is written.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.text);
        // Closes the file so that the text is on disk before openFile() reads it.
        out.close();
        window().openFile(file);
        EXPECT_TRUE(window().get_opened());
        // In the first case the flow comes from the file and the slide is the default; in the
        // second both are defaults. Either way there is exactly one of each.
        EXPECT_EQ(project->getSlides().size(), 1);
        EXPECT_EQ(project->getFilterManagers().size(), 1);
        EXPECT_FALSE(window().get_modified());
        EXPECT_FALSE(window().isWindowModified());
        // Asks for an empty stack, not just a clean one: the user must not be able to undo the
        // defaults away.
        EXPECT_EQ(window().undoStack().count(), 0);
    }
}

// A change that left no undo step marks the project modified until the next
// save, which clears the mark as it clears any.
TEST_F(MainWindowDocumentsTest, AMarkedProjectIsModifiedUntilSaved)
{
    MainWindow& w = window();
    // Nothing is put on the undo stack, so the modified state has to come from the mark alone.
    w.markModified();
    EXPECT_TRUE(w.get_modified());
    EXPECT_TRUE(w.isWindowModified());
    // The autosave hears it too.
    Settings::instance().set_savefile_autosave(true);
    // Called directly, so the test does not have to wait for the timer.
    w.onAutosaveTimeout();
    EXPECT_TRUE(w.autosaver().isAutosaved());
    // The project has no file yet, so this save asks for a name, unlike the one further down.
    presenter.answerFile(path("marked"));
    EXPECT_TRUE(w.onActionSaveProjectTriggered());
    EXPECT_FALSE(w.get_modified());
    EXPECT_FALSE(w.isWindowModified());

    // Once more on the opened project: Save, not Save As.
    w.markModified();
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_TRUE(w.onActionSaveProjectTriggered());
    EXPECT_FALSE(w.isWindowModified());
    presenter.clear();
    // Closing is allowed at once, and the empty list of titles shows that no question was asked on
    // the way.
    EXPECT_TRUE(w.checkProjectClosing());
    EXPECT_TRUE(titles().isEmpty());
}

// The mark of a change that left no undo step belongs to the project it was
// made on: whatever replaces that project starts unmodified, and leaving it
// asks nothing.
TEST_F(MainWindowDocumentsTest, AProjectReplacingAMarkedOneIsNotModified)
{
    // Written before any project is marked, so that the second case has a valid file to open.
    ProjectWriter(*project).write(path("other.flow"));
    const struct
    {
        const char* what;
        std::function<void(MainWindow&)> replace;
    } cases[] = {
        {"File > New, its changes dropped",
         [this](MainWindow& w)
         {
             // "No" drops the change. The check of the titles proves that the mark was seen as a
             // change, because without it New would not have asked.
             presenter.answerButton(QMessageBox::No);
             w.onActionNewProjectTriggered();
             EXPECT_EQ(titles(), QStringList{"Save project"});
         }},
        {"an opened file", [this](MainWindow& w) { w.openFile(path("other.flow")); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MainWindow& w = window();
        // Each case marks the project that the one before left behind, so both start from a marked
        // one.
        w.markModified();
        presenter.clear();
        c.replace(w);
        EXPECT_FALSE(w.get_modified());
        EXPECT_FALSE(w.isWindowModified());
        // Together with the checks above, this shows that neither the mark nor an undo step came
        // over to the new project.
        EXPECT_TRUE(w.undoStack().isClean());
        presenter.clear();
        // The presenter was cleared just before, so the list below holds only what closing itself
        // brings up, which must be nothing.
        EXPECT_TRUE(w.checkProjectClosing());
        EXPECT_TRUE(titles().isEmpty()) << titles().join(", ").toStdString();
    }
}

TEST_F(MainWindowDocumentsTest, AnOldProjectFileIsSavedAndReloadedAsFlow)
{
    edit("Old");
    // Written with the current writer, so only the suffix makes it an old project file.
    ProjectWriter(*project).write(path("old.cvxproj"));
    window().openFile(path("old.cvxproj"));
    // The path changes as the file is opened, before old.flow exists. The next save therefore goes
    // to the new name without asking.
    EXPECT_EQ(project->getFilePath(), path("old.flow"));
    EXPECT_TRUE(window().onActionSaveProjectTriggered());
    EXPECT_TRUE(QFile::exists(path("old.flow")));
    // Reload reads the path of the project, which is old.flow, so it can come only after the save
    // has created that file.
    window().onActionReloadProjectTriggered();
    EXPECT_EQ(flowNames(), QStringList{"Old"});
    EXPECT_EQ(window().getLastOpenedProject(), path("old.flow"));
}

TEST_F(MainWindowDocumentsTest, DroppedFiles)
{
    edit("Dropped");
    ProjectWriter(*project).write(path("p.flow"));
    // The copies have the same content as p.flow, so whether a drop is taken depends on the name
    // alone.
    QFile::copy(path("p.flow"), path("p.CVXPROJ"));
    QFile::copy(path("p.flow"), path("p.txt"));
    // Counts the edit made for the sample file as saved, so that the cases do not start from
    // unsaved changes.
    window().undoStack().setClean();
    struct Case
    {
        const char* name;
        QList<QUrl> urls;
        // The first address decides: p.flow followed by p.txt opens, and the same two the other
        // way round open nothing, although a project file is among them.
        bool opened;
    } cases[] = {
        {"flow", {QUrl::fromLocalFile(path("p.flow"))}, true},
        {"old suffix in capitals", {QUrl::fromLocalFile(path("p.CVXPROJ"))}, true},
        {"first of several",
         {QUrl::fromLocalFile(path("p.flow")), QUrl::fromLocalFile(path("p.txt"))},
         true},
        {"not a project first",
         {QUrl::fromLocalFile(path("p.txt")), QUrl::fromLocalFile(path("p.flow"))},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the opened state and the flow name from the case before, so that a drop which
        // does nothing shows as not opened and "Main".
        window().createNewProject(true);
        drop(c.urls);
        EXPECT_EQ(window().get_opened(), c.opened);
        EXPECT_EQ(flowNames(), QStringList{c.opened ? "Dropped" : "Main"});
    }
}

TEST_F(MainWindowDocumentsTest, ImportIsOneUndoStepAndReportsProblems)
{
    QFile file(path("x.flow"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two slides, the first without a name. The checks below expect the import to go on after a
    // problem instead of stopping at it.
    file.write("<Project>\n<Slide/>\n<Slide name=\"Imported\"/>\n</Project>");
    file.close();
    presenter.answerFile(path("x.flow"));
    // Starts the count at zero, so that the single step found below is the import.
    window().undoStack().clear();

    window().onActionImportProjectTriggered();
    ASSERT_EQ(window().undoStack().count(), 1);
    EXPECT_EQ(window().undoStack().text(0), "Import 'x.flow'");
    // The project's own slide and one from the file make 2, so one of the two slides in the file
    // was left out.
    EXPECT_EQ(project->getSlides().size(), 2);
    ASSERT_FALSE(presenter.presented().empty());
    // The last dialog is the report; the file dialog came before it.
    EXPECT_EQ(presenter.presented().back().className, "Bench::ParsingErrorDialog");
    // One undo takes back all that the import added, which leaves the project's own slide.
    window().undoStack().undo();
    EXPECT_EQ(project->getSlides().size(), 1);
}

TEST_F(MainWindowDocumentsTest, ExportCoreWritesExactlyThePathGiven)
{
    // Given without a suffix on purpose: Save As would add one, but this command has to write to
    // the exact name, so "flows.core" must not appear.
    presenter.answerFile(path("flows"));
    window().onActionExportCoreTriggered();
    EXPECT_TRUE(QFile::exists(path("flows")));
    EXPECT_FALSE(QFile::exists(path("flows.core")));
    // Shows that the file has real content and was not merely created.
    EXPECT_TRUE(read(path("flows")).contains("FlowManager"));
}

} // namespace
} // namespace Bench
