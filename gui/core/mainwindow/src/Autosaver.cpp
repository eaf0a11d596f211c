#include "Bench/Autosaver.h"
#include "Bench/CommandGuard.h"
#include "Bench/Common.h"
#include "Bench/DialogPresenter.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Settings.h"

#include "Util/System/CodeTrust.h"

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
                                   [this, &path]
                                   {
                                       ProjectWriter(_project).write(path);
                                       // Restoring it runs the code it holds only if the
                                       // project could run it.
                                       if (Util::System::CodeTrust::isTrusted())
                                           ProjectTrust::rememberProject(path, _project);
                                   });
}

} // namespace Bench
