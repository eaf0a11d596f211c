/*
 * Builds a throwaway application folder out of links, points the home variables at a temporary
 * folder and starts the main window on that set-up, so a test sees a first run. The constructor
 * does all of this in a fixed order, and the destructor undoes the process-wide part. Lookups by
 * object name or row text then find the docks, pool rows and drop target. dropFromPool() sends a
 * synthetic drag to that target, while checkDrop() compares the state after a drop with what one
 * new block should have caused.
 */
#include "Bench/Testing/PinTestProject.h"

#include "Bench/Testing/FirstRunWindow.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/CentralView.h"
#include "Bench/Common.h"
#include "Bench/CustomModel.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTreeView>
#include <QUndoStack>

#include <memory>

namespace Bench
{
namespace Testing
{

// One string serves as the pool row's text, the factory's element name, the end of the undo text
// and the start of the help title, so a new type must match in all four.
const char* const FirstRunWindow::DraggedType = "PinList";

namespace
{

QString describe(const QPoint& point)
{
    return QString("(%1, %2)").arg(point.x()).arg(point.y());
}

// The elements of the rows selected in a dock's tree.
QSet<ElementBase*> selectedIn(const QDockWidget* dock)
{
    // Stays empty when the dock, its view or the expected model is missing; compared with a set
    // holding the block, that counts as a failed check rather than a crash.
    QSet<ElementBase*> elements;
    const QTreeView* view = dock ? dock->findChild<QTreeView*>("itemsView") : nullptr;
    const auto* model = view ? qobject_cast<const CustomModel*>(view->model()) : nullptr;
    if (!model)
        return elements;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        elements.insert(model->elementFromIndex(index));
    return elements;
}

} // namespace

FirstRunWindow::FirstRunWindow(const char* applicationName, const QStringList& blockPlugins)
    : _project(applicationName)
{
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
    {
        _environment[name] = qgetenv(name);
        // Each variable gets its own path under the one temporary folder, for example
        // <home>/XDG_DATA_HOME.
        qputenv(name, _home.filePath(name).toUtf8());
    }
    // Installed before the window is built, so that boxes shown while plug-ins load reach
    // _presenter, where tests look for them.
    _scopedPresenter = std::make_unique<ScopedDialogPresenter>(_presenter);

    // The application folder: every GUI plug-in of the build, one block plug-in.
    const QDir built(QCoreApplication::applicationDirPath());
    QStringList plugins;
    for (const QString& file : built.entryList({"BenchPlugin*"}, QDir::Files))
        plugins << built.filePath(file);
    plugins << PinTestProject::pluginPath("1.0.0");
    QDir(_applicationFolder.path()).mkdir("help");
    // The application's own help documents (custom sensor flows), not a plug-in's.
    const QDir builtHelp(built.filePath("help"));
    // Help named like a block or panel plug-in is left out here; that of the requested block
    // plug-ins is linked in the next loop.
    for (const QString& file : builtHelp.entryList({"*.xml"}, QDir::Files))
        if (!file.startsWith(Common::LibraryFilterPluginPrefix) &&
            !file.startsWith(Common::LibraryPanelPluginPrefix))
            QFile::link(builtHelp.filePath(file), _applicationFolder.filePath("help/" + file));
    for (const QString& stem : blockPlugins)
    {
        // The dash ends the stem, so a longer plug-in name that merely begins with it does not
        // match; every version found is taken.
        for (const QString& file :
             built.entryList({stem + "-*" + Common::LibraryPluginPostfix}, QDir::Files))
        {
            plugins << built.filePath(file);
            // The help document shares the plug-in's file name, version included, with the library
            // postfix replaced by ".xml".
            const QString help =
                "help/" + file.chopped(Common::LibraryPluginPostfix.size()) + ".xml";
            QFile::link(built.filePath(help), _applicationFolder.filePath(help));
        }
    }
    for (const QString& plugin : plugins)
        QFile::link(plugin, _applicationFolder.filePath(QFileInfo(plugin).fileName()));
    // The welcome page's tour, as the application folder ships it.
    QFile::link(built.filePath("tutorials"), _applicationFolder.filePath("tutorials"));
    HelpEngine::setApplicationDirectory(_applicationFolder.path());
    // Test plug-ins are kept out of the application folder; the user adds
    // a folder of plug-ins of their own.
    QFile::link(PinTestProject::pluginPath("1.0.0"),
                _blockFolder.filePath(QFileInfo(PinTestProject::pluginPath("1.0.0")).fileName()));
    Settings::instance().set_plugins_locations({_blockFolder.path()});

    // As the launcher starts the application with nothing stored.
    _window = std::make_unique<MainWindow>(_project.get(), nullptr);
    // The window must find the folders, settings and environment prepared above, so it comes last.
    // Pending events are then processed so that queued work is done before the caller looks.
    _window->restoreConfig(false);
    _window->createNewProject(true);
    QCoreApplication::processEvents();
}

// Members are destroyed only after this body, so the window is reset by hand; otherwise it would
// outlive the restored variables. The temporary folders and the presenter are still alive at that
// point.
FirstRunWindow::~FirstRunWindow()
{
    _window.reset(); // its autosave folder goes while the home is there
    HelpEngine::setApplicationDirectory(QString());
    for (const auto& variable : _environment)
        qputenv(variable.first.c_str(), variable.second);
}

FilterManagerElement* FirstRunWindow::mainFlow() const
{
    for (FilterManagerElement* flow : _project->getFilterManagers())
    {
        if (flow->getElementName() == "Main")
            return flow;
    }
    return nullptr;
}

QDockWidget* FirstRunWindow::dock(const char* objectName) const
{
    return _window->findChild<QDockWidget*>(objectName);
}

QTreeView* FirstRunWindow::poolView() const
{
    QDockWidget* pool = dock("PoolDock");
    return pool ? pool->findChild<QTreeView*>("itemsView") : nullptr;
}

// Searches recursively, since types sit below their plug-in's row, and stops at the first exact
// match. The index is not persistent: use it before the pool's model changes.
QModelIndex FirstRunWindow::draggedRow() const
{
    QTreeView* view = poolView();
    if (!view)
        return QModelIndex();
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, DraggedType, 1,
                             Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QWidget* FirstRunWindow::dropTarget() const
{
    return _window->get_centralView()->viewport();
}

// The added dash makes "PinTest" match a row "PinTest-1.0.0" but not "PinTestMore-1.0.0". If a
// matching plug-in row lacks the type, the search goes on to the next one, so several versions may
// be listed. Without a pool view the loop never runs and the index is invalid.
QModelIndex FirstRunWindow::poolRow(const QString& plugin, const QString& type) const
{
    QTreeView* pool = poolView();
    QAbstractItemModel* model = pool ? pool->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r)
    {
        const QModelIndex top = model->index(r, 0);
        const QString text = top.data().toString();
        if (plugin.isEmpty() && text == type)
            return top;
        if (plugin.isEmpty() || !text.startsWith(plugin + "-"))
            continue;
        for (int c = 0; c < model->rowCount(top); ++c)
        {
            if (model->index(c, 0, top).data().toString() == type)
                return model->index(c, 0, top);
        }
    }
    return QModelIndex();
}

bool FirstRunWindow::dropFromPool(const QString& plugin, const QString& type,
                                  const QPoint& pos) const
{
    const QModelIndex row = poolRow(plugin, type);
    if (!row.isValid())
        return false;
    // A valid row implies that the pool view exists, hence no second check. The caller owns the
    // mime data, and the events only point to it, so it must live until the drop has been handled.
    const std::unique_ptr<QMimeData> data(poolView()->model()->mimeData({row}));
    QWidget* target = dropTarget();
    QDragEnterEvent enter(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    QCoreApplication::processEvents();
    // A QDropEvent starts out ignored, so true means that a handler accepted it.
    return dropped.isAccepted();
}

// Expects "Main" to have been empty before the drop and undoCount to have been read then. A
// missing flow or a block count other than one ends the check at once, because the rest needs that
// single block; later problems are collected and returned together.
QStringList FirstRunWindow::checkDrop(const QPoint& pos, int undoCount) const
{
    FilterManagerElement* flow = mainFlow();
    if (!flow)
        return {"no flow \"Main\""};
    const auto& blocks = flow->getFilters();
    if (blocks.size() != 1)
        return {QString("flow \"Main\" holds %1 blocks, not one").arg(blocks.size())};
    FilterElement* block = blocks.front();
    const QSet<ElementBase*> justIt{block};
    QStringList problems;
    if (block->getFactory()->getElementName() != DraggedType)
        problems << "a block of type " + block->getFactory()->getElementName();
    CentralView* view = _window->get_centralView();
    // Uses the view's present scroll and zoom, so neither may change between drop and check.
    // Rounding gives whole scene units: (120.4, 79.6) becomes (120, 80).
    const QPoint at = view->mapToScene(pos).toPoint();
    if (block->getPosition() != at)
        problems << "the block lies at " + describe(block->getPosition()) + ", the drop at " +
                        describe(at);
    if (_window->getCurrentSelection()->getElements() != justIt)
        problems << "the block is not the application's selection";
    auto* scene = dynamic_cast<BuilderSceneBase*>(view->scene());
    if (!scene || scene->getSelectedElements() != justIt)
        problems << "the block is not selected in the scene";
    if (selectedIn(dock("FlowDock")) != justIt)
        problems << "the block is not selected in the flow dock";
    QDockWidget* help = dock("HelpDock");
    const QLabel* title = help ? help->findChild<QLabel*>("titleWidget") : nullptr;
    const QString helpTitle = QString("%1 (PinTest-1.0.0)").arg(DraggedType);
    if (!title || !title->text().contains(helpTitle))
        problems << "the help dock does not show " + helpTitle;
    const QUndoStack& stack = _window->undoStack();
    const QString step = QString("Create block %1").arg(DraggedType);
    // With 3 steps before, there must be 4 now and text(3) must name the creation. A drop recorded
    // as two steps fails too.
    if (stack.count() != undoCount + 1 || stack.text(stack.count() - 1) != step)
        problems << QString("undo steps: %1 before, %2 after, the last \"%3\"")
                        .arg(undoCount)
                        .arg(stack.count())
                        .arg(stack.text(stack.count() - 1));
    return problems;
}

} // namespace Testing
} // namespace Bench
