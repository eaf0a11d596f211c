// The main window's side of project trust: the bar over a project that
// opened restricted, the user's choice, and the trust of saved files.
#include "Bench/MainWindow.h"

#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectTrustBar.h"

#include "Util/System/CodeTrust.h"

#include <QFileInfo>

namespace Bench
{

using Util::System::CodeTrust;

void MainWindow::offerTrust(const QString& path, const QString& digest, const QStringList& changed)
{
    _trustPath = path;
    _trustDigest = digest;
    // A file loaded; a new project and an import set it themselves.
    if (!path.isEmpty())
        _projectFileTrusted = ProjectTrust::isTrusted(path, digest);
    if (CodeTrust::isTrusted())
    {
        hideTrustBar();
        return;
    }
    const ProjectCode code = ProjectCode::of(*_project);
    if (code.isEmpty() && changed.isEmpty())
    {
        // Nothing waits: what the user adds runs as in any project of theirs.
        hideTrustBar();
        CodeTrust::trust(CodeTrust::getFolder());
        return;
    }
    if (!_trustBar)
    {
        _trustBar = new ProjectTrustBar(this);
        addToolBar(Qt::TopToolBarArea, _trustBar);
        connect(_trustBar, &ProjectTrustBar::trustRequested, this, &MainWindow::trustProject);
    }
    _trustBar->showFor(code, changed);
    placeTrustBar();
}

void MainWindow::placeTrustBar()
{
    // A row of its own under the tool bars, across the window; a layout
    // reset drops the break.
    if (_trustBar && !toolBarBreak(_trustBar))
        insertToolBarBreak(_trustBar);
}

void MainWindow::trustProject()
{
    hideTrustBar();
    _projectFileTrusted = true;
    ProjectTrust::grant(*_project, _trustPath, _trustDigest);
}

void MainWindow::hideTrustBar()
{
    if (_trustBar)
        _trustBar->hide();
}

void MainWindow::listenForCodeChanges()
{
    _codeChangeListener = CodeTrust::addFileListener(
        [this](const CodeTrust::FileEvent& event)
        {
            if (event.kind == CodeTrust::FileEvent::Changed)
                QMetaObject::invokeMethod(
                    this, [this] { onCodeChanged(); }, Qt::QueuedConnection);
        });
}

void MainWindow::stopListeningForCodeChanges()
{
    CodeTrust::removeFileListener(_codeChangeListener);
}

void MainWindow::onCodeChanged()
{
    const QStringList changed = ProjectTrust::changedCode();
    if (!changed.isEmpty())
        offerTrust(_trustPath, _trustDigest, changed);
}

void MainWindow::rememberSavedProject(const QString& path)
{
    const std::string folder = QFileInfo(path).absolutePath().toUtf8().toStdString();
    if (!CodeTrust::isTrusted())
    {
        CodeTrust::restrict(folder);
        return;
    }
    ProjectTrust::rememberProject(path, *_project);
    ProjectTrust::follow(path);
    CodeTrust::trust(folder);
    _trustPath = ProjectTrust::canonicalPath(path);
    _trustDigest = ProjectTrust::digestOfFile(_trustPath);
    _projectFileTrusted = true;
}

} // namespace Bench
