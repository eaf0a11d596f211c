// The main window's autosave and recent projects.
#include "Bench/MainWindow.h"

#include "Bench/Autosaver.h"
#include "Bench/CentralView.h"
#include "Bench/Project.h"
#include "Bench/RecentProjectList.h"
#include "Bench/UndoEngine.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"

#include <QCoreApplication>
#include <QMenu>

namespace Bench
{

Autosaver& MainWindow::autosaver()
{
    // Made with the window's first need of it: its folder is locked from then on.
    if (!_autosaver)
        _autosaver = std::make_shared<Autosaver>(
            *_project, this, AutosaveStore::defaultRoot(),
            [this]
            {
                if (!get_opened())
                    return AutosaveStore::Origin();
                const QString file = _project->getFilePath();
                return AutosaveStore::Origin{file, _projectFile.getDigestOf(file)};
            });
    return *_autosaver;
}

void MainWindow::onAutosaveTimeout()
{
    if (isWindowModified())
        autosaver().onTimeout();
}

bool MainWindow::tryOpenAutosaveFile()
{
    const QFileInfo autosave = autosaver().findOffer();
    if (!autosave.exists())
        return false;
    if (!Autosaver::askRestore(autosave))
    {
        if (!_quitRequested)
            cleanAutosaveFiles();
        return false;
    }
    // A project with a file of its own is that file again, with the changes
    // it had not saved: Save writes there, and its relative paths resolve
    // as they did.
    const AutosaveStore::Origin noted = AutosaveStore::getOrigin(autosave);
    const QFileInfo origin(noted.file);
    const QString restored = autosave.absoluteFilePath();
    bool imported = false;
    {
        UndoEngine::ScopedLocker locker;
        _project->clean();
        _project->setPath(origin.filePath().isEmpty() ? autosave.absolutePath()
                                                      : origin.absolutePath());
        imported = importFrom(restored, [&restored] { return AutosaveStore::read(restored); });
        _project->setFileName(Autosaver::restoredName(autosave));
    }
    // A failed import never replaces the project's file at the next Save.
    update_opened(imported && !origin.filePath().isEmpty());
    // Save compares the file with what it held before the crash; a note of
    // an older version knows only the file, taken as it is now.
    _projectFile = !get_opened()            ? ProjectFileStamp()
                   : noted.digest.isEmpty() ? ProjectFileStamp::ofFile(noted.file)
                                            : ProjectFileStamp(noted.file, noted.digest);
    _restoredAutosave = imported ? restored : QString();
    markModified();
    fitCentralView();
    return true;
}

void MainWindow::dropRestoredAutosave()
{
    if (!_restoredAutosave.isEmpty())
        AutosaveStore::remove(_restoredAutosave);
    _restoredAutosave.clear();
}

void MainWindow::cleanAutosaveFiles()
{
    autosaver().getStore().clean();
}

bool MainWindow::quitKeepingChanges()
{
    _quitRequested = true;
    saveConfig();
    const bool modified = isWindowModified();
    // An earlier autosave of these changes stays even when this one fails.
    if (modified)
        autosaver().writeNow();
    forgetSlideshow();
    QCoreApplication::exit(0);
    return modified;
}

void MainWindow::addMruProject(const QString& path)
{
    RecentProjectList::add(_mruProjects, path);
    saveConfig();
}

void MainWindow::removeMruProject(const QString& path)
{
    RecentProjectList::remove(_mruProjects, path);
}

QString MainWindow::getLastOpenedProject() const
{
    return _mruProjects.value(0);
}

void MainWindow::createMenuRecent(QmlMenu* menuWrapper)
{
    if (auto* menu = menuWrapper ? qobject_cast<QMenu*>(menuWrapper->getObject()) : nullptr)
        RecentProjectList::fillMenu(*menu, _mruProjects, this, SLOT(onOpenRecentProjectClicked()));
}

void MainWindow::onOpenRecentProjectClicked()
{
    if (!checkProjectClosing())
        return;
    hideVisibleWelcomeScreen();
    const QVariant file = sender() ? sender()->property("filename") : QVariant();
    if (file.isValid())
        openFile(file.toString());
}

} // namespace Bench
