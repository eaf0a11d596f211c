/*
 * Writes an autosave of a modified project, either from a timer through onTimeout() or at once
 * through writeNow(), and asks whether a found one is to be restored. The flags _modified and
 * _autosaved decide whether the timer has anything to do. Both ways end in write(), which puts the
 * file, its origin note and the trust record in place in a fixed order. The timer reports a
 * failure through the command guard with the window, while writeNow() only logs it.
 */
#include "Bench/Autosaver.h"
#include "Bench/CommandGuard.h"
#include "Bench/DialogPresenter.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Settings.h"

#include "Util/System/CodeTrust.h"
#include "Weft/Core/Weft.h"

#include <utility>

namespace Bench
{

Autosaver::Autosaver(const Project& project, QWidget* window, const QString& root,
                     std::function<AutosaveStore::Origin()> ownFile)
    : _project(project), _window(window), _store(root), _ownFile(std::move(ownFile))
{
}

void Autosaver::setModified(bool modified)
{
    // Only the step from unmodified to modified asks for a new autosave. A repeated true leaves
    // _autosaved as it is.
    if (modified && !_modified)
        _autosaved = false;
    _modified = modified;
}

QString Autosaver::restoredName(const QFileInfo& autosave)
{
    return AutosaveStore::getProjectName(autosave);
}

bool Autosaver::askRestore(const QFileInfo& autosave)
{
    const QString name = restoredName(autosave);
    // An autosave of a project that was never named has an empty name, so the question shows "New
    // project" instead.
    const QString shown = name.isEmpty() ? "New project" : name;
    return DialogPresenter::showPlainMessage(
               QMessageBox::Information, nullptr, "Restoring last project file from crash",
               "An autosave project '" + shown +
                   "' exists from the last session, do you want to restore it?",
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void Autosaver::onTimeout()
{
    if (!_modified || _autosaved || !Settings::instance().get_savefile_autosave())
        return;
    const QString path = _store.getFilePath(_project.getFileName());
    // When the guard reports failure the flag stays false, so the next timeout tries again.
    _autosaved = CommandGuard::run(_window, tr("Autosave error"),
                                   "Unable to create an autosave of current project",
                                   [this, &path] { write(path); });
}

// Returns true only if an autosave was written by this call. It does not look at the autosave
// setting or at _autosaved, so it writes even when the timer would not.
bool Autosaver::writeNow()
{
    if (!_modified)
        return false;
    const QString path = _store.getFilePath(_project.getFileName());
    try
    {
        write(path);
        _autosaved = true;
        return true;
    }
    catch (...)
    {
        // Shows no dialog: the caller learns of the failure from the return value and the log gets
        // the reason.
        Weft::Core::Weft::log().error()
            << "Unable to create an autosave of current project in '" << path.toStdString()
            << "': " << CommandGuard::failureText(std::current_exception()).toStdString();
        return false;
    }
}

void Autosaver::write(const QString& path) const
{
    // The old note goes first: a write cut short leaves an autosave that
    // names no file, never one that names another project's.
    AutosaveStore::setOrigin(path, {});
    // The project comes before its new note, so a failed write throws out of here with no note
    // left beside the autosave.
    ProjectWriter(_project).write(path);
    // The callback is optional. Without it the autosave keeps no note, and getOrigin() then
    // returns an empty origin.
    if (_ownFile)
        AutosaveStore::setOrigin(path, _ownFile());
    // Restoring it runs the code it holds only if the project could run it.
    if (Util::System::CodeTrust::isTrusted())
        ProjectTrust::rememberProject(path, _project);
}

} // namespace Bench
