// Operations of the main window that later work fills; until then each does
// nothing (or the neutral answer its caller expects).
#include "Bench/MainWindow.h"

#include "QmlWidgetsAndLayouts/QmlMenuElements.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace Bench
{

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    QMainWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    QMainWindow::dropEvent(event);
}

bool MainWindow::checkProjectClosing()
{
    return true;
}

void MainWindow::onChangingSelection(QSet<ElementBase*>& elements)
{
    SelectionableObject::onChangingSelection(elements);
}

void MainWindow::onSelectionChanged(const QSet<ElementBase*>&) {}
void MainWindow::elementEvent(const ElementEvent&) {}

void MainWindow::onScriptSessionError(const Util::Scripting::ScriptError&,
                                      const Util::Scripting::ScriptSession&)
{
}

bool MainWindow::onScriptSessionBreakpoint(const Util::Scripting::ScriptError&,
                                           const Util::Scripting::ScriptSession&)
{
    return true;
}

void MainWindow::onScriptSessionStarted(const Util::Scripting::ScriptSession&) {}
void MainWindow::onScriptSessionFinished(const Util::Scripting::ScriptSession&) {}
void MainWindow::onScriptEngineError(const std::string&, const std::string&) {}

void MainWindow::createMenuRecent(QmlMenu*) {}
void MainWindow::addBlockElementOnScene(QString, QString, QString, QVariant, QPoint) {}
void MainWindow::addPanelElementOnScene(QString, QString, QString, QVariant, QPoint, QSize) {}
void MainWindow::addLinkOnScene(QVariant, QVariant) {}
void MainWindow::selectElement(QVariant) {}
void MainWindow::unselectElements() {}

bool MainWindow::closeCurrentProject()
{
    return true;
}


void MainWindow::zoomItem(ElementBase*) {}
void MainWindow::setCurrentProperty(PropertyElement*) {}
void MainWindow::onActionNewProjectTriggered() {}
void MainWindow::onActionOpenProjectTriggered() {}

bool MainWindow::onActionSaveAsProjectTriggered()
{
    return false;
}

bool MainWindow::onActionSaveProjectTriggered()
{
    return false;
}

void MainWindow::onActionImportProjectTriggered() {}
void MainWindow::onActionExportCoreTriggered() {}
void MainWindow::onActionReloadProjectTriggered() {}
void MainWindow::onTemplateClicked() {}
void MainWindow::onProjectCleaned(bool) {}
void MainWindow::onActionDeleteTriggered() {}
void MainWindow::onActionSelectAllTriggered() {}
void MainWindow::onActionCopyTriggered() {}
void MainWindow::onActionCutTriggered() {}
void MainWindow::onActionPasteTriggered() {}
void MainWindow::onActionDuplicateTriggered() {}
void MainWindow::onActionRenameTriggered() {}
void MainWindow::onActionAddInputPinTriggered() {}
void MainWindow::onActionAddOutputPinTriggered() {}
void MainWindow::onActionSlideViewerTriggered() {}
void MainWindow::onActionSlidePreviewModeTriggered() {}
void MainWindow::onActionGroupTriggered() {}
void MainWindow::onActionUngroupTriggered() {}
void MainWindow::onActionEditGroupTriggered() {}
void MainWindow::onActionCloseGroupTriggered() {}
void MainWindow::onActionSharingPinTriggered() {}
void MainWindow::onActionExportingPinTriggered() {}
void MainWindow::onSlideViewerClosed() {}
void MainWindow::onActionGenerateCode() {}
void MainWindow::onActionConvertToEmbeddableGroup() {}
void MainWindow::onActionStartStopTriggered() {}
void MainWindow::onActionShowHelpTriggered() {}
void MainWindow::onActionStepByStepTriggered() {}
void MainWindow::onActionScreenshotTriggered() {}
void MainWindow::onActionNewWindowTriggered() {}
void MainWindow::onAutosaveTimeout() {}
void MainWindow::onOpenRecentProjectClicked() {}

void MainWindow::onSceneTabsElementSelected(ElementBase*) {}
void MainWindow::onCurrentSceneSelectionChanged() {}
void MainWindow::onCurrentSceneElementAddedOrRemoved() {}
void MainWindow::onClipBoardDataChanged() {}

} // namespace Bench
