/*
 * Sets up the application's main window from a QML description and handles its events. The
 * constructor creates the undo actions, scenes and QML types first, because the description may
 * refer to them, then loads the description. indexActions(), placeCentralView() and
 * connectSignals() afterwards work on what the loading brought, and a missing central view is
 * tolerated throughout. The central view's viewport sends its events through eventFilter(), which
 * takes project file drags before the scene sees them. The destructor first cuts the callbacks
 * into the window and then deletes its parts.
 */
#include "Bench/MainWindow.h"

#include "Bench/CentralView.h"
#include "Bench/DarkenToolButtonHelper.h"
#include "Bench/ElementMetadata.h"
#include "Bench/FlowBuilderScene.h"
#include "Bench/HelpEngine.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PopupAsyncPropertyUpdater.h"
#include "Bench/Project.h"
#include "Bench/PropertyEventSynchronizer.h"
#include "Bench/QmlBenchElements.h"
#include "Bench/SceneTabView.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SlideBuilderScene.h"
#include "Bench/SlideViewerDialog.h"
#include "Bench/SlideViewerScene.h"
#include "Bench/UndoEngine.h"
#include "Bench/UpdaterClient.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"
#include "QmlWidgetsAndLayouts/QmlWidgetAttached.h"
#include "QmlWidgetsAndLayouts/QmlWidgetsAndLayouts.h"
#include "QmlWidgetsAndLayouts/QmlWindowElements.h"

#include "Util/Scripting/ScriptEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QtDebug>
#include <qqml.h>

template class Util::System::Singleton<Bench::MainWindow>;

namespace Bench
{
namespace
{

const char* const BenchUri = "Bench";
// The reason QML reports when a description tries to create a type that it may only refer to.
const QString NotCreatable = QStringLiteral("!!!");

// The view that shows the welcome screen, once there is one.
QWidget* welcomeScreenView(const QWidget* window)
{
    return window->findChild<QWidget*>(QStringLiteral("WelcomeScreenView"));
}

// Gives null for a missing wrapper and for one around something other than a QMenu, so callers
// need a single test.
QMenu* menuOf(const QmlMenu* wrapper)
{
    return wrapper ? qobject_cast<QMenu*>(wrapper->getObject()) : nullptr;
}

} // namespace

// Returns a reference, so the URL can be replaced, but this has to happen before the window is
// constructed: loadDescription() reads it once.
QString& MainWindow::descriptionUrl()
{
    static QString url = QStringLiteral("qrc:///Bench/Dialogs/mainWindow.qml");
    return url;
}

// The project must not be null, as its script context is fetched here. The player attachment is
// given the player manager and the undo engine the undo stack, so both must be declared before
// their users in the class: members are initialized in declaration order, whatever this list says.
MainWindow::MainWindow(Project* project, QMainWindow* parent)
    : QMainWindow(parent), _editingView(new EditingView(this)),
      _selectedItems(new SelectedItems(this)), _selectionFlags(new SelectionFlags(this)),
      _propertyUpdater(new PopupAsyncPropertyUpdater(this)), _editingElement(project),
      _propertyEventSynchronizer(new PropertyEventSynchronizer(this, project)), _project(project),
      _playerManager(static_cast<QWidget*>(this)),
      _playerAttachment(project->scriptContext(), &_playerManager, "player"), _undoStack(this),
      _undoEngine(new UndoEngine(project, _undoStack)), _observerHandler(*this, project),
      _updaterClient(new UpdaterClient(this, true))
{
    qApp->setStyleSheet(QmlStyleSheet::loadTextFile(QStringLiteral(":/Bench/stylesheet")));
    setMinimumSize(800, 480);
    registerResourceFonts();
    // Comes before loadDescription() so that the description finds the undo and redo wrappers set,
    // and before indexActions() so that the two actions are indexed.
    createUndoActions();
    createScenes();
    // The types must be known to QML before the description that imports them is loaded.
    registerQmlTypes();
    // Context properties are set before loading, so bindings that name them resolve at their first
    // evaluation.
    _qmlEngine.rootContext()->setContextProperty(QStringLiteral("MainWindowHelper"), this);
    const QScreen* screen = QGuiApplication::primaryScreen();
    _qmlEngine.rootContext()->setContextProperty(QStringLiteral("ScreenRect"),
                                                 screen ? screen->availableGeometry() : QRect());
    loadDescription();
    indexActions();
    initializeHelpMenu();

    const QString tutorial = HelpEngine::getApplicationDirectory() + "/tutorials/getStarted.qml";
    if (QFileInfo::exists(tutorial))
        update_tutorialUrl(QUrl::fromLocalFile(tutorial).toString());

    placeCentralView();
    DarkenToolButtonHelper::init(this);
    connectSignals();
    createWelcomeScreen();

    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(QStringLiteral("Esc")));
    connect(escape, &QAction::triggered, this, &MainWindow::onEscapePressed);
    addAction(escape);

    // The window itself takes no drops. Those over the central view arrive through the filter on
    // its viewport.
    setAcceptDrops(false);
    applySettings();
    // The window flag and the QML property hold the modified state separately, so both are
    // cleared, just as onProjectCleaned() sets both.
    setWindowModified(false);
    update_modified(false);
    _project->notifyReset();
    // Registered near the end, when the parts of the window exist. The destructor takes it back
    // before deleting them.
    Util::Scripting::ScriptEngine::setListener(this);
    listenForCodeChanges();
}

// Callbacks from outside are cut first, so that none reaches a window already partly taken apart.
MainWindow::~MainWindow()
{
    stopListeningForCodeChanges();
    Util::Scripting::ScriptEngine::setListener(nullptr);
    delete _slideViewer;
    // The view still exists while the scenes below are deleted, and its viewport events would
    // otherwise keep coming to eventFilter().
    if (CentralView* view = get_centralView())
        view->viewport()->removeEventFilter(this);
    delete _flowBuilderScene;
    delete _slideBuilderScene;
    delete _slideViewerScene;
    delete _propertyEventSynchronizer;
    // A change of the clean state during the rest of the teardown would otherwise call
    // onProjectCleaned(), which works with the autosaver and the window's properties.
    _undoStack.blockSignals(true);
    delete _updaterClient;
    delete _undoEngine;
    // Created without a parent in connectSignals(), so nothing else in the window's object tree
    // deletes it.
    delete _selectionSynchronizer;
    delete _propertyUpdater;
    destroyWelcomeScreen();
    // The description's elements go before the engine that evaluates their bindings.
    qDeleteAll(findChildren<QmlMainWindow*>(QString(), Qt::FindDirectChildrenOnly));
}

void MainWindow::registerQmlTypes()
{
    // QML type registration holds for the whole process. The static initializer runs once, however
    // many windows are constructed.
    static const bool registered = []
    {
        qmlRegisterType<QmlBenchCentralView>(BenchUri, 1, 0, "CentralView");
        qmlRegisterType<QmlBenchSceneTabView>(BenchUri, 1, 0, "SceneTabView");
        // From here on the types are uncreatable: a description can use the objects it is handed,
        // but not make its own.
        qmlRegisterUncreatableType<EditingView>(BenchUri, 1, 0, "EditingView", NotCreatable);
        qmlRegisterUncreatableType<SelectedItems>(BenchUri, 1, 0, "SelectedItems", NotCreatable);
        qmlRegisterUncreatableType<SelectionFlags>(BenchUri, 1, 0, "SelectionFlags", NotCreatable);
        // The plain names CentralView and SceneTabView already belong to the creatable wrappers
        // above, so the widgets carry a suffix.
        qmlRegisterUncreatableType<CentralView>(BenchUri, 1, 0, "CentralViewWidget", NotCreatable);
        qmlRegisterUncreatableType<SceneTabView>(BenchUri, 1, 0, "SceneTabViewWidget",
                                                 NotCreatable);
        return true;
    }();
    Q_UNUSED(registered)
}

void MainWindow::registerResourceFonts()
{
    const QFileInfoList fonts =
        QDir(QStringLiteral(":/Bench/Fonts")).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& font : fonts)
    {
        const int id = QFontDatabase::addApplicationFont(font.filePath());
        // Qt answers -1 for a font it can't load. One bad font is logged and the others are still
        // registered.
        if (id < 0)
        {
            qWarning().noquote() << "Cannot load resource font" << font.filePath();
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
        {
            qWarning().noquote() << "No family fonts found from resource font" << font.filePath();
            continue;
        }
        // Lets a font be asked for by its file name when its family is called otherwise. A file
        // Icons-2.ttf whose first family is "Icons" gets the alias "Icons-2" for "Icons"; a file
        // Icons.ttf would need none.
        if (families.first() != font.completeBaseName())
            ElementMetadata::registerFontIconAlias(font.completeBaseName(), families.first());
    }
}

void MainWindow::createUndoActions()
{
    // The action comes from the stack itself, which keeps its text and enabled state up to date.
    QAction* undo = _undoStack.createUndoAction(this, QString());
    // indexActions() skips actions without an object name, so the name is what makes this one
    // reachable.
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setIcon(QIcon(QStringLiteral(":/Bench/Undo")));
    undo->setShortcut(QKeySequence::Undo);
    auto* undoWrapper = new QmlAction(undo);
    // The window owns the wrapper, which goes with it.
    undoWrapper->setParent(this);
    update_actionUndo(undoWrapper);

    QAction* redo = _undoStack.createRedoAction(this, QString());
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setIcon(QIcon(QStringLiteral(":/Bench/Redo")));
    redo->setShortcut(QKeySequence::Redo);
    auto* redoWrapper = new QmlAction(redo);
    redoWrapper->setParent(this);
    update_actionRedo(redoWrapper);
}

void MainWindow::createScenes()
{
    _flowBuilderScene = new FlowBuilderScene(this);
    _slideBuilderScene = new SlideBuilderScene(this);
    _slideViewerScene = new SlideViewerScene(this);
    // Matches the scene that placeCentralView() puts in the view.
    _currentScene = _flowBuilderScene;
    // The casts give the list one element type. The viewer scene is left out, so its selection and
    // elements do not reach these slots.
    for (BuilderSceneBase* scene : {static_cast<BuilderSceneBase*>(_flowBuilderScene),
                                    static_cast<BuilderSceneBase*>(_slideBuilderScene)})
    {
        connect(scene, &BuilderSceneBase::selectionChanged, this,
                &MainWindow::onCurrentSceneSelectionChanged, Qt::UniqueConnection);
        connect(scene, &BuilderSceneBase::elementAdded, this,
                &MainWindow::onCurrentSceneElementAddedOrRemoved, Qt::UniqueConnection);
        connect(scene, &BuilderSceneBase::elementRemoved, this,
                &MainWindow::onCurrentSceneElementAddedOrRemoved, Qt::UniqueConnection);
    }
}

void MainWindow::loadDescription()
{
    // A failed load is logged by the loader; the window then stays empty.
    loadQmlMainWindow(descriptionUrl(), &_qmlEngine, this);
}

void MainWindow::indexActions()
{
    // Searches the whole tree below the window. For a repeated name the first action found stays
    // in the index. Actions created later, such as the Esc one in the constructor, are not in it.
    for (QAction* action : findChildren<QAction*>())
        if (!action->objectName().isEmpty() && !_actionsIndex.contains(action->objectName()))
            _actionsIndex.insert(action->objectName(), action);
    // The scenes are given the index only after it is filled.
    _flowBuilderScene->provideActionsIndex(_actionsIndex);
    _slideBuilderScene->provideActionsIndex(_actionsIndex);

    // menuBar() would make an empty bar when the description brought none.
    if (auto* bar = qobject_cast<QMenuBar*>(menuWidget()))
    {
        if (auto* recent = bar->findChild<QMenu*>(QStringLiteral("subMenuRecent")))
            recent->setIcon(QIcon(QStringLiteral(":/Bench/Recent")));
        if (auto* newMenu = bar->findChild<QMenu*>(QStringLiteral("subMenuNew")))
            newMenu->setIcon(QIcon(QStringLiteral(":/Bench/NewDoc")));
    }
}

void MainWindow::placeCentralView()
{
    CentralView* view = get_centralView();
    // Both are needed below. After this early return the window still works, because the other
    // methods test the central view for null.
    if (!view || !get_sceneTabs())
    {
        qCritical().noquote() << "[MainWindow] the window description gave no central view or "
                                 "scene tabs: edit shortcuts, scene tabs and the flow view are "
                                 "left out";
        return;
    }
    // These shortcuts act only while the focus is in the central view.
    for (const char* name :
         {"actionCopy", "actionCut", "actionPaste", "actionDelete", "actionRename"})
    {
        // A name that the description didn't bring gives null and is passed over.
        if (QAction* action = _actionsIndex.value(QString::fromLatin1(name)))
        {
            // This context looks at the widgets an action has been added to, so the shortcut works
            // in the view only together with the addAction() below.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            view->addAction(action);
        }
    }
    connect(get_sceneTabs(), &SceneTabView::elementSelected, this,
            &MainWindow::onSceneTabsElementSelected);
    view->setScene(_flowBuilderScene);
    view->setZoomable(true);
    // Drag and drop events of a scroll area go to its viewport, so a filter on the view itself
    // would miss them.
    view->viewport()->installEventFilter(this);
}

void MainWindow::connectSignals()
{
    connect(&_undoStack, &QUndoStack::cleanChanged, this, &MainWindow::onProjectCleaned);
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, &MainWindow::onClipBoardDataChanged);
    // dataChanged tells only of later changes, so what the clipboard already holds is read once
    // here. Its data may be null.
    const QMimeData* data = clipboard->mimeData();
    update_pasteable(data && data->hasFormat(MimeDataHelper::MimeType::xmlSnippet));

    _selectionSynchronizer = new SelectionSynchronizer;
    _selectionSynchronizer->setHandler(this);
    // Attached to both builder scenes, so a selection made in either one is followed.
    _selectionSynchronizer->attach(_flowBuilderScene);
    _selectionSynchronizer->attach(_slideBuilderScene);

    connect(&_autosaveTimer, &QTimer::timeout, this, &MainWindow::onAutosaveTimeout);
    connect(_flowBuilderScene, &FlowBuilderScene::editingGroup, this,
            &MainWindow::onActionEditGroupTriggered);
    connect(_flowBuilderScene, &FlowBuilderScene::closingGroup, this,
            &MainWindow::onActionCloseGroupTriggered);
    connect(_updaterClient, &UpdaterClient::updateDownloading, this,
            &MainWindow::onUpdaterClientUpdateDownloading);
    connect(_updaterClient, &UpdaterClient::updateDetected, this,
            &MainWindow::onUpdaterClientUpdateInstallable);
    connect(_updaterClient, &UpdaterClient::newVersionDownloading, this,
            &MainWindow::onUpdaterClientNewVersionDownloading);
    connect(_updaterClient, &UpdaterClient::newVersionDetected, this,
            &MainWindow::onUpdaterClientNewVersionInstallable);
    connect(_updaterClient, &UpdaterClient::downloadFailed, this,
            &MainWindow::onUpdaterClientDownloadFailed);
    connect(_updaterClient, &UpdaterClient::downloadProgress, this,
            &MainWindow::onUpdaterClientDownloadProgress);
}

// Returning true ends the event here. Anything else goes to the base class and, from there, on to
// the viewport, which keeps the scene's own drags working.
bool MainWindow::eventFilter(QObject* object, QEvent* event)
{
    CentralView* view = get_centralView();
    if (!view || object != view->viewport())
        return QMainWindow::eventFilter(object, event);
    switch (event->type())
    {
    case QEvent::DragEnter:
    {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        dragEnterEvent(drag);
        // dragEnterEvent() ignores data without a project file, so the accepted state tells
        // whether the drag is the window's or the scene's.
        if (drag->isAccepted())
            return true;
        break;
    }
    case QEvent::DragMove:
    {
        auto* move = static_cast<QDragMoveEvent*>(event);
        // Each move needs its own answer. Left to the view, a project file accepted on entering
        // could be refused while moving over the scene.
        if (move->mimeData() && MimeDataHelper::hasProjectFile(*move->mimeData()))
        {
            move->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop:
    {
        auto* drop = static_cast<QDropEvent*>(event);
        dropEvent(drop);
        if (drop->isAccepted())
            return true;
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(object, event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    if (QWidget* welcome = welcomeScreenView(this))
    {
        // The welcome view covers everything below the menu. A 1000 by 700 window with a menu 25
        // high gives it the rectangle 0, 25, 1000, 675; without a menu it starts at 0.
        const int top = menuWidget() ? menuWidget()->height() : 0;
        welcome->setGeometry(0, top, width(), height() - top);
    }
    placeWelcomeScreen();
    QMainWindow::resizeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Only the first show of the process fits the flow; a window restored
    // from the task bar keeps the user's zoom.
    static bool firstShow = true;
    if (firstShow)
    {
        firstShow = false;
        QPointer<CentralView> view = get_centralView();
        // The zero timer puts the fit after the current event, when showing has given the view its
        // size. The view may be gone by then, hence the QPointer, and the timer is dropped if the
        // window is.
        QTimer::singleShot(0, this,
                           [view]
                           {
                               if (view)
                                   view->autoFitInView();
                           });
    }
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Saved before the question, so the configuration is written even when the user then decides
    // to stay.
    saveConfig();
    if (!checkProjectClosing())
    {
        // An ignored close event keeps the window open.
        event->ignore();
        return;
    }
    event->accept();
    forgetSlideshow();
    // Ends the event loop explicitly, even if another window is still open.
    QCoreApplication::exit(0);
}

void MainWindow::onActionExitTriggered()
{
    // Goes through closeEvent(), so leaving by the menu asks about unsaved changes too.
    close();
}

void MainWindow::clearMenu(QmlMenu* menuWrapper)
{
    if (QMenu* menu = menuOf(menuWrapper))
        menu->clear();
}

void MainWindow::showTooltip(QString text)
{
    QWidget* welcome = welcomeScreenView(this);
    // Qt hides the tooltip when the text is empty.
    QToolTip::showText(QCursor::pos(), text, welcome ? welcome : this);
}

void MainWindow::hideTooltip()
{
    QToolTip::hideText();
}

// The result is in this window's coordinates. A null object, or one that is neither a widget nor a
// Quick item, gives an empty rectangle and a warning.
QRect MainWindow::getObjectAbsoluteGeometry(QObject* object)
{
    if (!object)
    {
        qWarning() << "Can't get absolute geometry of NULL object !";
        return QRect();
    }
    if (auto* widget = qobject_cast<QWidget*>(object))
    {
        // Through global coordinates, so that a widget outside the window
        // gives a rectangle instead of a failed mapping.
        const QPoint global = widget->parentWidget()
                                  ? widget->parentWidget()->mapToGlobal(widget->pos())
                                  : widget->pos();
        // With the window's origin at 100, 100 on the screen, a widget at 10, 20 in a parent at
        // 300, 200 has the global position 310, 220 and gives 210, 120 here.
        return QRect(mapFromGlobal(global), widget->size());
    }
    if (auto* item = qobject_cast<QQuickItem*>(object))
    {
        const QRectF inScene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QWidget* welcome = welcomeScreenView(this);
        const QPoint origin = welcome ? welcome->pos() : QPoint();
        // Scene coordinates start at the corner of the welcome view, so its position is added: an
        // item at 40, 30 in a view at 0, 25 gives 40, 55. The position is rounded, while the size
        // is cut to whole pixels, 99.7 becoming 99.
        return QRect(origin + inScene.topLeft().toPoint(),
                     QSize(int(item->width()), int(item->height())));
    }
    qWarning() << "Can't get absolute geometry of non-QWidget and non-QQuickItem object !";
    return QRect();
}

QWidget* MainWindow::getWidgetByObjectName(QString name)
{
    if (auto* widget = findChild<QWidget*>(name))
        return widget;
    QAction* action = _actionsIndex.value(name);
    if (!action)
        return nullptr;
    // Tool buttons made for an action usually have no name of their own, so the name is looked up
    // as an action and the button showing it is returned. An action that sits only in a menu gives
    // null.
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

} // namespace Bench
