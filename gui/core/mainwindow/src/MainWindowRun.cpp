// The main window's run control, screenshot, new window, help menu, Escape
// key and script listener.
#include "Bench/MainWindow.h"

#include "Bench/CentralView.h"
#include "Bench/FlowRunControl.h"
#include "Bench/HelpMenuBuilder.h"
#include "Bench/ProcessStarter.h"
#include "Bench/Project.h"
#include "Bench/ScreenshotDialog.h"
#include "Bench/ScriptSessionListener.h"

#include <json/json.h>

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace Bench
{

ScriptSessionListener& MainWindow::scriptListener()
{
    if (!_scriptListener)
        _scriptListener = std::make_shared<ScriptSessionListener>(this);
    return *_scriptListener;
}

HelpMenuBuilder& MainWindow::helpMenu()
{
    if (!_helpMenu)
        _helpMenu =
            std::make_shared<HelpMenuBuilder>(this, this, SLOT(onActionShowHelpTriggered()));
    return *_helpMenu;
}

void MainWindow::onActionStartStopTriggered()
{
    FlowRunControl::apply(*_project, get_started(), this);
}

void MainWindow::updateStartStopButton()
{
    set_started(FlowRunControl::isAnyStarted(*_project));
}

void MainWindow::onActionStepByStepTriggered()
{
    FlowRunControl::stepByStep(this);
}

void MainWindow::onActionScreenshotTriggered()
{
    if (CentralView* view = get_centralView())
        ScreenshotDialog::takeScreenshot(view, this, dialogFolder());
}

void MainWindow::onActionNewWindowTriggered()
{
    ProcessStarter::startNewInstance(this);
}

void MainWindow::initializeHelpMenu()
{
    // Without a description there is no menu bar, and none is made here.
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    auto* menu = bar ? bar->findChild<QMenu*>(QStringLiteral("menuHelp")) : nullptr;
    if (!menu)
        return;
    const QString applicationDir = QCoreApplication::applicationDirPath();
    helpMenu().build(*menu, _actionsIndex.value(QStringLiteral("actionAbout")),
                     applicationDir + "/help/menu.json", QDir(applicationDir + "/../doc"));
}

QAction* MainWindow::createHelpAction(const QDir& docDir, const Json::Value& entry)
{
    return helpMenu().createHelpAction(docDir, entry);
}

QUrl MainWindow::getReferenceDocUrl()
{
    return helpMenu().getReferenceDocUrl();
}

QUrl MainWindow::getRequirementsDocUrl()
{
    return helpMenu().getRequirementsDocUrl();
}

QUrl MainWindow::getGoFurtherDocUrl()
{
    return helpMenu().getGoFurtherDocUrl();
}

void MainWindow::onActionShowHelpTriggered()
{
    const QString path = sender() ? sender()->property("filepath").toString() : QString();
    HelpMenuBuilder::openDocument(this, path);
}

void MainWindow::onScriptSessionError(const Util::Scripting::ScriptError& error,
                                      const Util::Scripting::ScriptSession& session)
{
    scriptListener().onScriptSessionError(error, session);
}

bool MainWindow::onScriptSessionBreakpoint(const Util::Scripting::ScriptError& error,
                                           const Util::Scripting::ScriptSession& session)
{
    return scriptListener().onScriptSessionBreakpoint(error, session);
}

void MainWindow::onScriptSessionStarted(const Util::Scripting::ScriptSession& session)
{
    scriptListener().onScriptSessionStarted(session);
}

void MainWindow::onScriptSessionFinished(const Util::Scripting::ScriptSession& session)
{
    scriptListener().onScriptSessionFinished(session);
}

void MainWindow::onScriptEngineError(const std::string& language, const std::string& message)
{
    scriptListener().onScriptEngineError(language, message);
}

} // namespace Bench
