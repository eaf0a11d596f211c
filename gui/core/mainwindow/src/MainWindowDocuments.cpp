// The main window's project document: new, open, reload, save, save as,
// import, export of the core file, templates, the modified state and drops
// of project files.
#include "Bench/MainWindow.h"

#include "Bench/Autosaver.h"
#include "Bench/CentralView.h"
#include "Bench/CommandGuard.h"
#include "Bench/Common.h"
#include "Bench/DialogPresenter.h"
#include "Bench/Helpers.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PluginReplacement.h"
#include "Bench/Project.h"
#include "Bench/ProjectDocument.h"
#include "Bench/ProjectLoader.h"
#include "Bench/ProjectReader.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectVersioning.h"
#include "Bench/ProjectWriter.h"
#include "Bench/UndoEngine.h"

#include "Util/System/CodeTrust.h"
#include "Weft/Core/FlowManagerWriter.h"

#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

#include <sstream>

namespace Bench
{

namespace
{

const char* const DefaultSlideName = "Slide";

// Sets a flag for the scope and gives it back its value afterwards.
class ScopedFlag
{
public:
    // Keeping the previous value lets scopes nest: when an inner one ends, the flag stays true for
    // the outer one instead of dropping to false.
    explicit ScopedFlag(bool& flag) : _flag(flag), _previous(flag) { _flag = true; }
    ~ScopedFlag() { _flag = _previous; }
    // A copy would restore the flag a second time, at the wrong moment.
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& _flag;
    bool _previous;
};

} // namespace

// Gives dialogs no parent while the window isn't shown, so that they come up as windows of their
// own.
QWidget* MainWindow::visibleParent()
{
    return isVisible() ? this : nullptr;
}

void MainWindow::fitCentralView()
{
    if (CentralView* view = get_centralView())
        view->autoFitInView();
}

void MainWindow::hideVisibleWelcomeScreen()
{
    if (get_welcomeScreenVisible())
        hideWelcomeScreen();
}

// Tells whether the caller may discard the current project. It must be asked before anything of
// the project is changed.
bool MainWindow::checkProjectClosing()
{
    if (!isWindowModified())
        return true;
    switch (ProjectDocument::askSaveChanges(this, _project->getFileName()))
    {
    case QMessageBox::Yes:
        // A save that fails or is cancelled counts as a refusal, so the unsaved project stays.
        return onActionSaveProjectTriggered();
    case QMessageBox::No:
        return true;
    // Cancelling the question, or closing it in another way, keeps the project.
    default:
        return false;
    }
}

QString MainWindow::dialogFolder() const
{
    // A project never saved lives in the application's folder (or a
    // template's or sample's): the dialogs start among the user's own files.
    return get_opened() ? _project->getDirPath() : ProjectDocument::firstSaveFolder(_mruProjects);
}

// Returns false only when the user chose to keep the current project, which is then untouched.
bool MainWindow::createNewProject(bool withDefaults)
{
    if (!checkProjectClosing())
        return false;
    // Forgets the path without removing the autosave file. Removal belongs to
    // dropRestoredAutosave(), which runs after a successful save.
    _restoredAutosave.clear();
    _projectFile = ProjectFileStamp();
    _undoEngine->reset();
    update_opened(false);
    // Holds until the end of the method, so that neither the cleaning nor the default elements are
    // recorded as the user's changes.
    UndoEngine::ScopedLocker locker;
    ScopedFlag loading(_bLoadingProject);
    _project->clean();
    // The project keeps these through clean(); a new one starts in a window
    // with its slide buttons, as the templates do, never in a full screen
    // left over from the project before.
    _project->setProperty("SlideState", std::to_string(Project::NoSlideState));
    _project->setProperty("SlideButtons", "1");
    // The user's own new project.
    ProjectTrust::follow(QString());
    Util::System::CodeTrust::trust(std::string());
    _projectFileTrusted = true;
    offerTrust(QString(), QString());
    updateStartStopButton();
    // Templates pass false: their import brings its own content, and defaults made here would
    // remain beside it.
    if (withDefaults)
    {
        createDefaultFilterManager();
        createDefaultSlide();
    }
    notifySelectionCleared(false);
    // For a template the signal would come before its content. The import that follows emits
    // projectLoaded instead.
    if (withDefaults)
        emit projectCreated();
    fitCentralView();
    return true;
}

// The window is never without a project, so closing one means starting another with the defaults.
// False means the user cancelled.
bool MainWindow::closeCurrentProject()
{
    return createNewProject(true);
}

void MainWindow::createDefaultFilterManager()
{
    // The test lets openFile() call this after each load: a project that brought its own filter
    // managers gets no extra one.
    if (_project->getFilterManagers().isEmpty())
        _project->createFilterManager(Common::DefaultFilterManagerName);
}

void MainWindow::createDefaultSlide()
{
    if (_project->getSlides().isEmpty())
        _project->createSlide(DefaultSlideName);
}

// Replaces the current project without asking, so callers go through checkProjectClosing() first.
// An empty path, as from a cancelled file dialog, changes nothing.
void MainWindow::openFile(const QString& path)
{
    if (path.isEmpty())
        return;
    _restoredAutosave.clear();
    _undoEngine->reset();
    const QFileInfo file(path);
    QWidget* parent = visibleParent();
    const bool loaded = CommandGuard::run(
        parent, "Loading error",
        QString("Unable to open project file '%1'").arg(file.completeBaseName()),
        [&]
        {
            ProjectLoader loader(_project);
            // Set before load(), which does the reading.
            loader.getReader().ignoreMissingFactories(true);
            {
                UndoEngine::ScopedLocker locker;
                // The flag and the lock cover only the load itself. They are released before the
                // dialogs below open.
                ScopedFlag loading(_bLoadingProject);
                loader.load(path);
            }
            // Notes the digest of the content that was loaded, which the next save uses to notice
            // a change made by another program.
            _projectFile = ProjectFileStamp(loader.getPath(), loader.getDigest());
            offerTrust(loader.getPath(), loader.getDigest(), loader.getUntrustedCode());
            QStringList errors = loader.getErrors();
            ElementHelpers::showPluginAutoresolver(parent, errors);
            Helpers::showParserErrors(
                parent, "Some errors occurred while opening '" + file.fileName() + "'", errors,
                false);
            update_opened(true);
            // Reached only after a successful load, so a file that can't be opened isn't added to
            // the recent projects here.
            addMruProject(path);
            updateStartStopButton();
            {
                // Part of opening: no change of the user's.
                UndoEngine::ScopedLocker locker;
                createDefaultFilterManager();
                createDefaultSlide();
            }
            // What was selected belonged to the project before:
            // the views that follow the selection show this one.
            notifySelectionCleared(false);
            emit projectLoaded();
            fitCentralView();
        });
    // Never a half-loaded project.
    if (!loaded)
        createNewProject(true);
}

// Adds the file's content to the current project and leaves the project's own file and its opened
// state as they are.
bool MainWindow::importFile(const QString& path)
{
    return importFrom(path, [&path] { return ProjectTrust::readFile(path); });
}

// The bytes come from a function so that a restored autosave can be read in its own way. It is
// called inside the guard, which makes a failure to read an import error like the others.
bool MainWindow::importFrom(const QString& path, const std::function<QByteArray()>& read)
{
    const QFileInfo file(path);
    return CommandGuard::run(
        visibleParent(), "Import error",
        QString("Unable to import project file '%1'").arg(file.completeBaseName()),
        [&]
        {
            // Code that comes with the file waits like that of an opened one,
            // until the files it comes from are checked as an open checks them.
            const ProjectTrust::File content = ProjectTrust::open(path, read());
            // Remembered before restrict() changes it, because the decision after the reading
            // needs the state from before.
            const bool trusted = Util::System::CodeTrust::isTrusted();
            const std::string folder = _project->getDirPath().toUtf8().toStdString();
            // Must come before the reader creates elements, so that code arriving with them finds
            // the restriction already in place.
            Util::System::CodeTrust::restrict(folder);
            if (!content.trusted)
                _projectFileTrusted = false;
            ProjectReader reader(_project);
            reader.ignoreMissingFactories(true);
            std::istringstream stream(content.bytes.toStdString());
            reader.read(stream, "'" + file.fileName() + "'");
            // Looks at the elements this import added, not at those the project already had.
            const QStringList untrusted = ProjectTrust::untrustedImport(
                path, reader.getAddedElements(), _project->getDirPath());
            // An import can keep trust but not raise it. All three conditions must hold: a trusted
            // project that imports a trusted file with one untrusted element stays restricted.
            if (trusted && content.trusted && untrusted.isEmpty())
                Util::System::CodeTrust::trust(folder);
            offerTrust(QString(), QString(), untrusted);
            QStringList errors = reader.getStringErrors();
            ElementHelpers::showPluginAutoresolver(this, errors);
            Helpers::showParserErrors(
                this, "Some errors occurred while importing '" + file.fileName() + "'", errors,
                false);
            emit projectLoaded();
        });
}

// Returns true only when the project was written. checkProjectClosing() relies on this before it
// lets the project go.
bool MainWindow::onActionSaveProjectTriggered()
{
    // Without a file of its own the project has no path to write to, so the user is asked for one.
    if (!get_opened())
        return onActionSaveAsProjectTriggered();
    const QString path = _project->getFilePath();
    // Another program's change is replaced only on the user's word.
    if (_projectFile.isChangedAt(path))
    {
        switch (ProjectDocument::askOverwriteChanged(this, path))
        {
        case ProjectDocument::ChangedFileAnswer::Overwrite:
            break;
        case ProjectDocument::ChangedFileAnswer::SaveElsewhere:
            return onActionSaveAsProjectTriggered();
        case ProjectDocument::ChangedFileAnswer::Cancel:
            return false;
        }
    }
    // Comes after the question, so a cancelled save makes no backup, and before the writing, while
    // the previous content is still in the file.
    ProjectVersioning().backup(path);
    return CommandGuard::run(this, "Saving error", "Unable to save the current project",
                             [&]
                             {
                                 // The writer outlives write() because onProjectWritten() takes
                                 // the digest and the save date from it.
                                 ProjectWriter writer(*_project);
                                 writer.write(path);
                                 onProjectWritten(path, writer);
                             });
}

bool MainWindow::onActionSaveAsProjectTriggered()
{
    const QString folder = dialogFolder();
    // A project without a name starts the dialog in the folder alone; a named one also suggests
    // its file name there.
    const QString start =
        _project->getFileName().isEmpty()
            ? folder
            : QDir(folder).filePath(_project->getFileName() + "." + Common::ProjectExtension);
    const QString chosen = DialogPresenter::getSaveFileName(this, tr("Save project"), start,
                                                            tr("Project file") + " (*." +
                                                                Common::ProjectExtension + ")");
    // An empty name means the dialog was cancelled, which callers see as not saved.
    if (chosen.isEmpty())
        return false;
    const QString path = ProjectDocument::withProjectSuffix(chosen);
    return CommandGuard::run(this, "Saving error", "Unable to save the current project",
                             [&] { saveAsProject(path); });
}

// Lets a failure out as an exception, so it has to be called inside a guard.
void MainWindow::saveAsProject(const QString& path)
{
    const QFileInfo file(path);
    // The file holds the project's name, so it is set before writing and put
    // back when the writing fails: the project stays where it was.
    const QString previousName = _project->getFileName();
    // Cuts only the last suffix: a file named demo.v2 plus the project suffix gives the name
    // "demo.v2".
    _project->setFileName(file.completeBaseName());
    ProjectWriter writer(*_project);
    try
    {
        writer.write(path);
    }
    catch (...)
    {
        _project->setFileName(previousName);
        // Thrown again so that the guard of the caller reports it and returns false.
        throw;
    }
    _project->setPath(file.absolutePath());
    onProjectWritten(path, writer);
}

// The common end of Save and Save As, to be called only after the writing succeeded, since it
// declares the project unmodified.
void MainWindow::onProjectWritten(const QString& path, const ProjectWriter& writer)
{
    _projectFile = ProjectFileStamp(path, writer.getDigest());
    rememberSavedProject(path);
    _project->updateSaveDate(writer.getSaveDate());
    update_opened(true);
    // Makes the stack emit cleanChanged if there were changes, and onProjectCleaned() then clears
    // the modified state in the window and the autosaver.
    _undoStack.setClean();
    addMruProject(path);
    // The restored changes are now in the project's file, so their autosave is no longer needed.
    dropRestoredAutosave();
}

// Keeps the content but detaches it from its file: the next Save asks for a place, and earlier
// steps can't be undone.
void MainWindow::updateAsNewProject()
{
    update_opened(false);
    _undoEngine->reset();
}

void MainWindow::markModified()
{
    // Through the undo stack, so that the title, the autosave and the next
    // save's setClean() all hear it.
    _undoStack.resetClean();
}

void MainWindow::onActionNewProjectTriggered()
{
    hideVisibleWelcomeScreen();
    createNewProject(true);
}

void MainWindow::onActionOpenProjectTriggered()
{
    if (!checkProjectClosing())
        return;
    hideVisibleWelcomeScreen();
    // A cancelled dialog gives an empty path, which openFile() ignores, so the current project
    // stays.
    openFile(Helpers::showOpenFileDialog(this, tr("Open project file"), dialogFolder()));
}

void MainWindow::onActionReloadProjectTriggered()
{
    if (get_opened() && checkProjectClosing())
        openFile(_project->getFilePath());
}

void MainWindow::onActionImportProjectTriggered()
{
    const QString path =
        Helpers::showOpenFileDialog(this, tr("Import project file"), dialogFolder());
    // Returns before the welcome screen is hidden, so a cancelled dialog leaves the window as it
    // was.
    if (path.isEmpty())
        return;
    hideVisibleWelcomeScreen();
    // Lives to the end of the method and gathers the imported elements into one undo step. Opening
    // a file or a template locks the history instead.
    UndoEngine::ScopedMacro macro(tr("Import '%1'").arg(QFileInfo(path).fileName()), true);
    importFile(path);
    fitCentralView();
}

void MainWindow::onActionExportCoreTriggered()
{
    const QString path =
        DialogPresenter::getSaveFileName(this, tr("Save Core file"), dialogFolder(),
                                         tr("Core file") + " (*." + Common::CoreExtension + ")");
    if (path.isEmpty())
        return;
    // Writes the flow manager alone. The project's file, opened state and modified state don't
    // change.
    CommandGuard::run(
        this, "Exporting error", "An error occurred during export operation in file '" + path + "'",
        [&]
        { Weft::Core::FlowManagerWriter(_project->getFlowManager()).write(path.toStdString()); });
}

void MainWindow::onTemplateClicked()
{
    // The path comes from the object that sent the signal, so the slot gets an empty path when
    // called directly.
    const QString path = sender() ? sender()->property("filepath").toString() : QString();
    hideVisibleWelcomeScreen();
    newProjectFromTemplate(path);
}

// Templates and samples start a new project: nothing of them lands in the
// history, and saving asks for a place of the user's own.
void MainWindow::newProjectFromTemplate(const QString& path)
{
    if (!createNewProject(false))
        return;
    {
        // The lock taken in createNewProject() ended when it returned, so the import needs its
        // own.
        UndoEngine::ScopedLocker locker;
        importFile(path);
        // createNewProject() left the project without a file, so Save becomes Save As and suggests
        // this name.
        _project->setFileName(QFileInfo(path).completeBaseName());
    }
    fitCentralView();
    hideVisibleWelcomeScreen();
}

// Follows the undo stack's clean state and passes it to the title, the QML property and the
// autosaver, which is created here if this is its first use.
void MainWindow::onProjectCleaned(bool clean)
{
    setWindowModified(!clean);
    update_modified(!clean);
    autosaver().setModified(!clean);
}

// Also called by eventFilter(), which reads the accepted state to decide whether the scene gets
// the drag.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && MimeDataHelper::hasProjectFile(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!event->mimeData() || !MimeDataHelper::hasProjectFile(*event->mimeData()))
    {
        event->ignore();
        return;
    }
    const QString path = MimeDataHelper::extractProjectFile(*event->mimeData());
    // The question comes only once a path was found, so a drop that can't be opened doesn't ask
    // about unsaved changes.
    if (!path.isEmpty() && checkProjectClosing())
    {
        openFile(path);
        event->acceptProposedAction();
    }
}

} // namespace Bench
