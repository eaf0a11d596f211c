// The editing commands of the main window: the slots its actions call. Each
// checks its own preconditions again and works on the current scene, the
// editing element and the shared selection; no exception leaves a slot.
#include "Bench/MainWindow.h"

#include "Bench/CommandGuard.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/CentralView.h"
#include "Bench/DialogPresenter.h"
#include "Bench/ElementGrouping.h"
#include "Bench/ElementRename.h"
#include "Bench/ElementRole.h"
#include "Bench/EmbeddableGroupConversion.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/Helpers.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PinElement.h"
#include "Bench/PinPublishing.h"
#include "Bench/Project.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SlideElement.h"

#include "Weft/Core/Weft.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

namespace Bench
{

void MainWindow::runCommand(const QString& title, const QString& prefix,
                            const std::function<void()>& work)
{
    CommandGuard::run(this, title, prefix, work);
}

void MainWindow::runSceneCommand(const QString& title,
                                 const std::function<void(BuilderSceneBase&)>& command)
{
    if (BuilderSceneBase* scene = getCurrentBuilderScene())
        runCommand(title, QString(), [&] { command(*scene); });
}

void MainWindow::onActionSelectAllTriggered()
{
    runSceneCommand("Selecting all items", [](BuilderSceneBase& s) { s.selectAllItems(); });
}

void MainWindow::onActionDeleteTriggered()
{
    runSceneCommand("Removing items", [](BuilderSceneBase& s) { s.deleteSelectedItems(); });
}

void MainWindow::onActionAddInputPinTriggered()
{
    runSceneCommand("Add input pin on items",
                    [](BuilderSceneBase& s) { s.addInputPinSelectedItems(); });
}

void MainWindow::onActionAddOutputPinTriggered()
{
    runSceneCommand("Add output pin on items",
                    [](BuilderSceneBase& s) { s.addOutputPinSelectedItems(); });
}

void MainWindow::onActionCopyTriggered()
{
    runSceneCommand("Copying items", [](BuilderSceneBase& s) { s.copySelectedItems(); });
}

void MainWindow::onActionCutTriggered()
{
    runSceneCommand("Cutting items",
                    [](BuilderSceneBase& s)
                    {
                        s.copySelectedItems();
                        s.deleteSelectedItems();
                    });
}

void MainWindow::onActionPasteTriggered()
{
    runSceneCommand("Pasting items", [](BuilderSceneBase& s) { s.pasteItems(false); });
}

void MainWindow::onActionDuplicateTriggered()
{
    runSceneCommand("Duplicate items", [](BuilderSceneBase& s) { s.pasteItems(true); });
}

void MainWindow::onActionRenameTriggered()
{
    runCommand("Rename", QString(),
               [this]
               {
                   if (ElementBase* element = _selectionSynchronizer->tryGetOneElement())
                       ElementHelpers::showRenameDialog(this, element);
               });
}

void MainWindow::onActionSharingPinTriggered()
{
    ElementBase* element = _selectionSynchronizer->tryGetOneElement();
    if (_editingElement != _project || !element || !element->is(ElementType::OutputPin))
        return;
    runCommand("Sharing pin with slides", QString(),
               [&] { sharePinWithSlides(*_project, static_cast<OutputPinElement*>(element)); });
    _selectionFlags->update_sharable(false);
}

void MainWindow::onActionExportingPinTriggered()
{
    ElementBase* element = _selectionSynchronizer->tryGetOneElement();
    if (!element || !_editingElement || !_editingElement->is(ElementType::FilterGroup))
        return;
    auto& group = *static_cast<FilterGroupElement*>(_editingElement);
    runCommand("Exporting pin", QString(),
               [&]
               {
                   ElementBase* exported = exportPinFromGroup(group, element);
                   if (exported && exported->is(ElementType::InputPin))
                       _selectionFlags->update_exportable(false);
               });
}

void MainWindow::onActionGroupTriggered()
{
    runCommand(
        "Grouping blocks", QString(),
        [this]
        {
            const QSet<ElementBase*>& selected = _selectionSynchronizer->getElements();
            if (FilterGroupElement* group = ElementHelpers::groupElements(
                    _currentFilterContainer, QList<ElementBase*>(selected.begin(), selected.end())))
                notifySelectionChanged(group, true);
        });
}

void MainWindow::onActionUngroupTriggered()
{
    ElementBase* element = _selectionSynchronizer->tryGetOneElement();
    if (!element || !element->is(ElementType::FilterGroup))
        return;
    runCommand("Ungrouping block", QString(),
               [&]
               {
                   QList<ElementBase*> moved;
                   ElementHelpers::ungroupElement(static_cast<FilterGroupElement*>(element), moved);
                   notifySelectionChanged(QSet<ElementBase*>(moved.begin(), moved.end()), true);
               });
}

void MainWindow::onActionEditGroupTriggered()
{
    runCommand("Edit group", QString(),
               [this]
               {
                   ElementBase* element = _selectionSynchronizer->tryGetOneElement();
                   if (element && element->is(ElementType::FilterGroup))
                       setEditingElement(element);
               });
}

void MainWindow::onActionCloseGroupTriggered()
{
    runCommand("Close group", QString(),
               [this]
               {
                   if (!_editingElement || !_editingElement->is(ElementType::FilterGroup))
                       return;
                   auto* group = static_cast<FilterGroupElement*>(_editingElement);
                   setEditingElement(group->getParent());
                   notifySelectionChanged(group, true);
                   zoomItem(group);
               });
}

void MainWindow::onActionGenerateCode()
{
    ElementBase* element = _selectionSynchronizer->tryGetOneElement();
    if (!element || !element->is(ElementType::EmbeddableGroup))
        return;
    runCommand("Code generation error", "Unable to generate the code of the group",
               [&]
               {
                   const QString directory = DialogPresenter::getExistingDirectory(
                       this, tr("Select an output directory for generated source files"),
                       dialogFolder());
                   if (directory.isEmpty())
                       return;
                   QMap<QString, QVariant> io;
                   auto* group = static_cast<EmbeddableGroupElement*>(element);
                   group->generateSourceCode(directory, io);
                   Helpers::showParserErrors(this, tr("Primitive generation code warnings"),
                                             io.value("WARNINGS").toStringList(), false);
                   // No box on success: the Console says what was written.
                   QString done =
                       tr("Generated the C of custom sensor flow '%1' in %2: %3")
                           .arg(group->getElementName(), directory,
                                QFileInfo(io.value("GENERATED_INC_FILE").toString()).fileName());
                   QStringList objects = io.value("OBJECTS").toStringList();
                   objects.removeDuplicates();
                   if (!objects.isEmpty())
                       done += tr(", built with %1").arg(objects.join(", "));
                   Weft::Core::Weft::logger().information(done.toStdString());
               });
}

void MainWindow::onActionConvertToEmbeddableGroup()
{
    ElementBase* element = _selectionSynchronizer->tryGetOneElement();
    if (!element || !element->is(ElementType::FilterGroup))
        return;
    runCommand("Converting to custom sensor flow",
               "Unable to convert the group to custom sensor flow",
               [&] { convertToEmbeddableGroup(static_cast<FilterGroupElement*>(element)); });
}

void MainWindow::onActionSlidePreviewModeTriggered()
{
    runCommand("Slide preview", QString(), [this] { updateSlideView(); });
}

void MainWindow::onClipBoardDataChanged()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    update_pasteable(data && data->hasFormat(MimeDataHelper::MimeType::xmlSnippet));
}

} // namespace Bench
