// The main window's side of project trust: the bar over a project that
// opened restricted, the user's choice, and the trust of saved files.
#include "Bench/MainWindow.h"

#include "Bench/Project.h"
#include "Bench/ProjectCode.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectTrustBar.h"

#include "Util/System/CodeTrust.h"

#include <QFileInfo>
#include <QToolBar>

namespace Bench
{

using Util::System::CodeTrust;

void MainWindow::offerTrust(const QString& path, const QString& digest)
{
    _trustPath = path;
    _trustDigest = digest;
    if (CodeTrust::isTrusted())
    {
        hideTrustBar();
        return;
    }
    const ProjectCode code = ProjectCode::of(*_project);
    if (code.isEmpty())
    {
        // Nothing waits: what the user adds runs as in any project of theirs.
        hideTrustBar();
        CodeTrust::trust(CodeTrust::getFolder());
        return;
    }
    if (!_trustBar)
    {
        _trustBar = new ProjectTrustBar(this);
        // Above the other tool bars, on a row of its own.
        QToolBar* first = nullptr;
        for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar != _trustBar && toolBarArea(bar) == Qt::TopToolBarArea && !first)
                first = bar;
        if (first)
        {
            insertToolBar(first, _trustBar);
            insertToolBarBreak(first);
        }
        else
        {
            addToolBar(Qt::TopToolBarArea, _trustBar);
        }
        connect(_trustBar, &ProjectTrustBar::trustRequested, this, &MainWindow::trustProject);
    }
    _trustBar->showFor(code);
}

void MainWindow::trustProject()
{
    hideTrustBar();
    ProjectTrust::grant(*_project, _trustPath, _trustDigest);
}

void MainWindow::hideTrustBar()
{
    if (_trustBar)
        _trustBar->hide();
}

void MainWindow::rememberSavedProject(const QString& path)
{
    const std::string folder = QFileInfo(path).absolutePath().toUtf8().toStdString();
    if (!CodeTrust::isTrusted())
    {
        CodeTrust::restrict(folder);
        return;
    }
    CodeTrust::trust(folder);
    ProjectTrust::rememberFile(path);
}

} // namespace Bench
