#include "Bench/Autosaver.h"
#include "Bench/CommandGuard.h"
#include "Bench/Common.h"
#include "Bench/DialogPresenter.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Settings.h"

#include "Util/System/CodeTrust.h"
#include "Weft/Core/Weft.h"

namespace Bench
{

Autosaver::Autosaver(const Project& project, QWidget* window, const QString& root)
    : _project(project), _window(window), _store(root)
{
}

void Autosaver::setModified(bool modified)
{
    if (modified && !_modified)
        _autosaved = false;
    _modified = modified;
}

QString Autosaver::restoredName(const QFileInfo& autosave)
{
    return autosave.completeBaseName().mid(Common::AutosaveBasename.size());
}

bool Autosaver::askRestore(const QFileInfo& autosave)
{
    const QString name = restoredName(autosave);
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
    _autosaved = CommandGuard::run(_window, tr("Autosave error"),
                                   "Unable to create an autosave of current project",
                                   [this, &path] { write(path); });
}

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
        Weft::Core::Weft::log().error()
            << "Unable to create an autosave of current project in '" << path.toStdString()
            << "': " << CommandGuard::failureText(std::current_exception()).toStdString();
        return false;
    }
}

void Autosaver::write(const QString& path) const
{
    ProjectWriter(_project).write(path);
    // Restoring it runs the code it holds only if the project could run it.
    if (Util::System::CodeTrust::isTrusted())
        ProjectTrust::rememberProject(path, _project);
}

} // namespace Bench
