// The frame of the main window: the instance, the published state and its
// setter convention, the central view and scene tabs, where the edit
// shortcuts act, the first show, the lookups and the initial geometry.
#include "MainWindowFixture.h"

#include "Bench/CentralView.h"
#include "Bench/PlayerManager.h"
#include "Bench/Project.h"
#include "Bench/SceneTabView.h"
#include "Bench/Settings.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"

#include <QDir>

#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace Bench
{
namespace
{

using Testing::MainWindowFixture;

// The messages Qt logs while it lives, one "<type> <text>" each.
class LogCapture
{
public:
    // Empties the shared list before installing the handler, so a capture starts without lines
    // left by an earlier one. Qt takes a plain function pointer here, hence a lambda without
    // captures that reaches the list through a static function.
    LogCapture()
    {
        _lines().clear();
        _previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text)
            {
                // The order follows the values of QtMsgType, in which info comes last: 0 is debug,
                // 1 warning, 2 critical, 3 fatal and 4 info.
                const char* kinds[] = {"debug", "warning", "critical", "fatal", "info"};
                _lines() << QString(kinds[type]) + " " + text;
            });
    }
    // Puts the earlier handler back. While a capture lives, messages are stored and not passed on
    // to that handler, so captures that overlap must end in reverse order.
    ~LogCapture() { qInstallMessageHandler(_previous); }
    QStringList lines() const { return _lines(); }

private:
    // One list serves the whole process, so a second capture created while another lives would
    // empty the first one's lines.
    static QStringList& _lines()
    {
        static QStringList lines;
        return lines;
    }
    QtMessageHandler _previous;
};

class MainWindowFrameTest : public MainWindowFixture
{
protected:
    // The test program's own documents.
    QString writeDocument(const QString& text)
    {
        // The name is fixed, so a second call in the same test replaces the first document. The
        // file is closed when the function returns, and so is complete before anyone loads the
        // URL.
        const QString path = _documents.filePath("window.qml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return QUrl::fromLocalFile(path).toString();
    }

    // Shortcuts and keyboard focus need an active window, so activation is requested explicitly
    // and then awaited. The wait runs the event loop, which means the show has been handled on
    // return.
    void showActive(MainWindow& frame)
    {
        frame.show();
        QApplication::setActiveWindow(&frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    QTemporaryDir _documents;
};

// First in this file: the fit belongs to the first show of the process.
TEST_F(MainWindowFrameTest, FirstShowFitsTheViewOnce)
{
    MainWindow& frame = window();
    CentralView* view = frame.get_centralView();
    // A scale of 2.0 differs from the 1.0 that the fit gives, so the checks below can tell whether
    // the fit has happened.
    view->scaleView(2.0);
    frame.show();
    EXPECT_DOUBLE_EQ(view->currentScale(), 2.0); // not before the show is handled
    // The fit happens in the event loop and not inside show(), so events have to be processed
    // before the new scale is visible.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view->currentScale(), 1.0);
    // The scale is changed again before the second show; it stays at 2.0 because the fit is not
    // repeated.
    view->scaleView(2.0);
    frame.hide();
    frame.show();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view->currentScale(), 2.0);
}

TEST_F(MainWindowFrameTest, InstanceLivesWithTheWindow)
{
    // The fixture builds its window on the first call of window(), so no instance exists yet at
    // this point.
    EXPECT_EQ(MainWindow::instancePtr(), nullptr);
    MainWindow& frame = window();
    EXPECT_EQ(MainWindow::instancePtr(), &frame);
    EXPECT_EQ(&MainWindow::instance(), &frame);
    EXPECT_EQ(frame.getProject(), project.get());
    EXPECT_EQ(frame.getEditingElement(), project.get());
    EXPECT_EQ(frame.getCurrentFilterContainer(), nullptr);
    EXPECT_EQ(frame.minimumSize(), QSize(800, 480));
    // Destroying the window must also clear the instance pointer, or the next test would begin
    // with a dangling one.
    destroyWindow();
    EXPECT_EQ(MainWindow::instancePtr(), nullptr);
}

TEST_F(MainWindowFrameTest, PlayerIsPublishedToScriptsWhileTheWindowLives)
{
    // The map is kept by reference and read again after the window is created and after it is
    // destroyed, so each count shows the entry appear and disappear.
    const auto& elements = project->scriptContext().getElements();
    EXPECT_EQ(elements.count("player"), 0u);
    // Called only for its effect: building the window adds the "player" entry.
    window();
    ASSERT_EQ(elements.count("player"), 1u);
    EXPECT_EQ(elements.at("player").getTypeName(), "Bench::PlayerManager *");
    EXPECT_EQ(elements.at("player").getObject(), &PlayerManager::instance());
    EXPECT_TRUE(PlayerManager::instance().isRunningFromBuilder());
    destroyWindow();
    EXPECT_EQ(elements.count("player"), 0u);
    QWidget parent;
    // A player constructed directly, with an ordinary widget as parent, does not count as running
    // from the builder, unlike the shared instance checked above.
    EXPECT_FALSE(PlayerManager(&parent).isRunningFromBuilder());
}

TEST_F(MainWindowFrameTest, DescriptionPlacesSceneTabsAboveTheCentralView)
{
    MainWindow& frame = window();
    CentralView* view = frame.get_centralView();
    SceneTabView* tabs = frame.get_sceneTabs();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(view->objectName(), "centralView");
    EXPECT_EQ(tabs->objectName(), "sceneTabs");
    QWidget* central = frame.centralWidget();
    ASSERT_NE(central, nullptr);
    EXPECT_EQ(central->objectName(), "mainWidget");
    EXPECT_EQ(view->parentWidget(), central);
    EXPECT_EQ(tabs->parentWidget(), central);
    // The index in the layout decides the vertical order: the tabs at 0 stand above the view at 1.
    EXPECT_EQ(central->layout()->indexOf(tabs), 0);
    EXPECT_EQ(central->layout()->indexOf(view), 1);
    // A default QMargins is zero on all four sides, so the view reaches the edges of the central
    // widget.
    EXPECT_EQ(central->layout()->contentsMargins(), QMargins());
    EXPECT_EQ(view->scene(), frame.getCurrentScene());
    EXPECT_TRUE(view->isZoomable());
    EXPECT_EQ(frame.objectName(), "mainWindow");
    EXPECT_FALSE(frame.acceptDrops());
}

TEST_F(MainWindowFrameTest, StateObjectsStartAtTheirInitialValues)
{
    MainWindow& frame = window();
    const SelectionFlags& flags = *frame.get_selectionFlags();
    // The flags are read by property name, the way QML reaches them, and the name is streamed so
    // that a failure tells which one was wrong.
    for (const char* name :
         {"deletable", "inputPinAdjustable", "outputPinAdjustable", "renamable", "copyable",
          "groupable", "ungroupable", "editable", "sharable", "exportable"})
        EXPECT_EQ(flags.property(name), QVariant(false)) << name;
    const SelectedItems& items = *frame.get_selectedItems();
    for (const char* name : {"count", "blocks", "panels", "groups", "embeddableGroups", "links",
                             "datapins", "sharedpins", "exportedpins"})
        EXPECT_EQ(items.property(name), QVariant(0)) << name;
    EXPECT_EQ(frame.get_editingView()->get_mode(), EditingView::ProjectView);
    EXPECT_TRUE(frame.get_editingView()->get_zoomable());
    EXPECT_FALSE(frame.get_editingView()->get_closable());
    // The casts bring three different classes to one pointer type, which the braced list needs.
    // Having the window as parent ties the lifetime of these objects to it.
    for (QObject* state : {static_cast<QObject*>(frame.get_selectionFlags()),
                           static_cast<QObject*>(frame.get_selectedItems()),
                           static_cast<QObject*>(frame.get_editingView())})
        EXPECT_EQ(state->parent(), &frame);
    for (const char* name : {"welcomeScreenVisible", "opened", "modified", "selectable", "started",
                             "preview", "viewer"})
        EXPECT_EQ(frame.property(name), QVariant(false)) << name;
    EXPECT_EQ(frame.get_tutorialUrl(), QString());
}

// Equal values are no change: no signal and false; a new value is stored,
// signalled with the value and reported.
TEST_F(MainWindowFrameTest, SettersAndUpdatersReportOnlyRealChanges)
{
    MainWindow& frame = window();
    struct Row
    {
        const char* name;
        QObject* owner;
        // Wraps a set_ or update_ function, so that both kinds go through the same sequence and
        // must return true only for a change.
        std::function<bool(bool)> change;
    };
    SelectionFlags* flags = frame.get_selectionFlags();
    EditingView* view = frame.get_editingView();
    const Row rows[] = {
        {"started", &frame, [&](bool v) { return frame.set_started(v); }},
        {"preview", &frame, [&](bool v) { return frame.set_preview(v); }},
        {"viewer", &frame, [&](bool v) { return frame.set_viewer(v); }},
        {"modified", &frame, [&](bool v) { return frame.update_modified(v); }},
        {"copyable", flags, [&](bool v) { return flags->update_copyable(v); }},
        {"closable", view, [&](bool v) { return view->update_closable(v); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const QByteArray signal = QByteArray("2") + row.name + "Changed(bool)"; // SIGNAL() by hand
        QSignalSpy spy(row.owner, signal.constData());
        ASSERT_TRUE(spy.isValid());
        // Each property starts at false. The sequence false, true, true must therefore return
        // false, true, false and emit exactly one signal, on the second call.
        EXPECT_FALSE(row.change(false));
        EXPECT_EQ(spy.count(), 0);
        EXPECT_TRUE(row.change(true));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0), QVariant(true));
        EXPECT_EQ(row.owner->property(row.name), QVariant(true));
        EXPECT_FALSE(row.change(true));
        EXPECT_EQ(spy.count(), 1);
    }
    // Writable properties are writable from QML, read-only ones are not.
    for (const char* name : {"started", "preview", "viewer", "centralView", "sceneTabs"})
        EXPECT_TRUE(
            frame.metaObject()->property(frame.metaObject()->indexOfProperty(name)).isWritable())
            << name;
    for (const char* name : {"welcomeScreenVisible", "opened", "pasteable", "modified",
                             "selectable", "tutorialUrl", "actionUndo", "actionRedo"})
        EXPECT_FALSE(
            frame.metaObject()->property(frame.metaObject()->indexOfProperty(name)).isWritable())
            << name;
}

TEST_F(MainWindowFrameTest, StartStopTogglesStartedAndCheckablesFollowTheirProperty)
{
    MainWindow& frame = window();
    action("actionStartStop")->trigger();
    EXPECT_TRUE(frame.get_started());
    action("actionStartStop")->trigger();
    EXPECT_FALSE(frame.get_started());

    action("actionSlidePreviewMode")->trigger();
    EXPECT_TRUE(frame.get_preview());
    // The other direction: changing the property from code has to move the check mark of the
    // action as well.
    frame.set_preview(false);
    EXPECT_FALSE(action("actionSlidePreviewMode")->isChecked());
    frame.set_viewer(true);
    EXPECT_TRUE(action("actionSlideViewer")->isChecked());
    // The action is checked at this point, so triggering it unchecks it and switches the property
    // back to false.
    action("actionSlideViewer")->trigger();
    EXPECT_FALSE(frame.get_viewer());
}

TEST_F(MainWindowFrameTest, UndoAndRedoAreTheStackActions)
{
    MainWindow& frame = window();
    ASSERT_NE(frame.get_actionUndo(), nullptr);
    ASSERT_NE(frame.get_actionRedo(), nullptr);
    // The getters return a menu element that wraps the action, so the QAction itself has to be
    // taken from getObject().
    auto* undo = qobject_cast<QAction*>(frame.get_actionUndo()->getObject());
    auto* redo = qobject_cast<QAction*>(frame.get_actionRedo()->getObject());
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->objectName(), "actionUndo");
    EXPECT_EQ(redo->objectName(), "actionRedo");
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(redo->shortcut(), QKeySequence(QKeySequence::Redo));
    EXPECT_FALSE(undo->isEnabled());
    // The stack takes ownership of the command and runs its redo() at once, which does nothing in
    // the base class. One entry is enough to enable undo.
    frame.undoStack().push(new QUndoCommand("step"));
    EXPECT_TRUE(undo->isEnabled());
}

// Every image the library names exists, the icon font is registered and the
// application takes the style sheet.
TEST_F(MainWindowFrameTest, ResourcesTheLibraryNamesAreThere)
{
    // The window is not used further. Building it is what registers the font and sets the style
    // sheet that are checked at the end.
    window();
    const char* const icons[] = {"About",
                                 "Add",
                                 "C",
                                 "Checked",
                                 "CloseGroup",
                                 "Copy",
                                 "Core",
                                 "Cut",
                                 "Delete",
                                 "Dock",
                                 "Edit",
                                 "EditGroup",
                                 "EmbeddableGroup",
                                 "Exit",
                                 "Factory",
                                 "Filter",
                                 "FilterGroup",
                                 "FilterGroupEmpty",
                                 "FilterManager",
                                 "Fit",
                                 "Function",
                                 "Group",
                                 "Help",
                                 "InputPin",
                                 "Link",
                                 "MainIcon",
                                 "MoveDown",
                                 "MoveUp",
                                 "New",
                                 "NewDoc",
                                 "Open",
                                 "OutputPin",
                                 "Panel",
                                 "Paste",
                                 "Pin",
                                 "Plugin",
                                 "PluginFilter",
                                 "PluginMissing",
                                 "PluginPanel",
                                 "Project",
                                 "Properties",
                                 "Property",
                                 "Recent",
                                 "Redo",
                                 "Reload",
                                 "Remove",
                                 "Rename",
                                 "Save",
                                 "SaveAs",
                                 "SaveNeeded",
                                 "Screenshot",
                                 "SelectAll",
                                 "Slide",
                                 "Start",
                                 "Step",
                                 "Stop",
                                 "Undo",
                                 "Ungroup",
                                 "dock-close",
                                 "zoomin",
                                 "zoomout"};
    for (const char* icon : icons)
    {
        const QString path = QString(":/Bench/") + icon;
        // An icon may load its file only when an image is asked for, so the test requests a pixmap
        // instead of asking the icon whether it is null.
        EXPECT_FALSE(QIcon(path).pixmap(16, 16).isNull()) << icon;
    }
    EXPECT_TRUE(QFontDatabase().families().contains("FontAwesome"));
    QFile sheet(":/Bench/stylesheet");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // The sheet must reach the application unchanged, so the whole text is compared.
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(sheet.readAll()));
}

TEST_F(MainWindowFrameTest, InitialGeometryFollowsThePrimaryScreen)
{
    // The offscreen screen is 800 x 600: x and y are a tenth of its width,
    // the size eight tenths, held up by the minimum size.
    MainWindow& frame = window();
    // A tenth of the width 800 is 80, and it is used for both coordinates; a tenth of the height
    // would give 60 for y.
    EXPECT_EQ(frame.pos(), QPoint(80, 80));
    // Eight tenths of 800 x 600 are 640 x 480. The minimum width lifts 640 to 800, while 480
    // already meets the minimum height.
    EXPECT_EQ(frame.size(), QSize(800, 480));
}

TEST_F(MainWindowFrameTest, EditShortcutsActOnlyWithTheFocusInTheCentralView)
{
    MainWindow& frame = window();
    SelectionFlags& flags = *frame.get_selectionFlags();
    // Nothing is selected, so the flags are set by hand to enable the actions. A disabled action
    // ignores its shortcut, and the test would then say nothing about the focus.
    flags.update_copyable(true);
    flags.update_deletable(true);
    flags.update_renamable(true);
    frame.update_pasteable(true);
    // A line edit in a dock gives the focus a place inside the same window but outside the central
    // view. The window owns both through their parents.
    auto* dock = new QDockWidget("Other", &frame);
    auto* field = new QLineEdit(dock);
    dock->setWidget(field);
    frame.addDockWidget(Qt::RightDockWidgetArea, dock);
    showActive(frame);

    struct Row
    {
        const char* action;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Row rows[] = {{"actionCopy", Qt::Key_C, Qt::ControlModifier},
                        {"actionCut", Qt::Key_X, Qt::ControlModifier},
                        {"actionPaste", Qt::Key_V, Qt::ControlModifier},
                        {"actionDelete", Qt::Key_Delete, Qt::NoModifier},
                        {"actionRename", Qt::Key_F2, Qt::NoModifier}};
    CentralView* view = frame.get_centralView();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.action);
        frame.update_pasteable(true); // a copy or cut before changed the clipboard
        // The spy is created anew for each row and covers both key presses. A count of 0 after the
        // first and 1 after the second shows that only the press in the view triggered the action.
        QSignalSpy triggered(action(row.action), &QAction::triggered);
        field->setFocus();
        QTest::keyClick(field, row.key, row.modifiers);
        EXPECT_EQ(triggered.count(), 0);
        view->setFocus();
        // The key goes to the viewport, the child widget of the view that shows the scene, while
        // the focus was set on the view itself.
        QTest::keyClick(view->viewport(), row.key, row.modifiers);
        EXPECT_EQ(triggered.count(), 1);
    }
    // Other shortcuts act wherever the focus is.
    QSignalSpy zoomed(action("actionZoomIn"), &QAction::triggered);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoomed.count(), 1);
}

TEST_F(MainWindowFrameTest, LookupsFindWidgetsToolButtonsAndGeometries)
{
    MainWindow& frame = window();
    showActive(frame);
    // Asking by the name of an action returns the tool button that shows it on a tool bar, so the
    // result is checked through its default action and its parent bar.
    auto* save = qobject_cast<QToolButton*>(frame.getWidgetByObjectName("actionSaveProject"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->defaultAction(), action("actionSaveProject"));
    EXPECT_EQ(save->parentWidget()->objectName(), "fileBar");
    EXPECT_EQ(frame.getWidgetByObjectName("fileBar"), frame.findChild<QToolBar*>("fileBar"));
    // An action on no tool bar and an unknown name give nothing.
    EXPECT_EQ(frame.getWidgetByObjectName("actionAbout"), nullptr);
    EXPECT_EQ(frame.getWidgetByObjectName("nothing"), nullptr);

    // The rectangle is expressed in the window's coordinates: the widget's own origin mapped to
    // the frame, together with its unchanged size.
    EXPECT_EQ(frame.getObjectAbsoluteGeometry(save),
              QRect(save->mapTo(&frame, QPoint()), save->size()));
    EXPECT_EQ(
        frame.getObjectAbsoluteGeometry(frame.get_centralView()),
        QRect(frame.get_centralView()->mapTo(&frame, QPoint()), frame.get_centralView()->size()));
    // Installed only now, so messages from building and showing the window are not in the list,
    // which is compared as a whole.
    LogCapture log;
    QObject plain;
    EXPECT_EQ(frame.getObjectAbsoluteGeometry(nullptr), QRect());
    EXPECT_EQ(frame.getObjectAbsoluteGeometry(&plain), QRect());
    EXPECT_EQ(log.lines(),
              (QStringList{"warning Can't get absolute geometry of NULL object !",
                           "warning Can't get absolute geometry of non-QWidget and non-QQuickItem "
                           "object !"}));
}

TEST_F(MainWindowFrameTest, ClosingStoresTheConfigurationAndAboutRunsItsDialog)
{
    MainWindow& frame = window();
    showActive(frame);
    action("actionAbout")->trigger();
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].className, "Bench::AboutDialog");

    // The stored state must be empty beforehand; only then does the value found after the exit
    // prove that closing wrote it.
    ASSERT_TRUE(Settings::instance().get_windows_dockState().isEmpty());
    action("actionExit")->trigger();
    EXPECT_FALSE(frame.isVisible());
    // The window is hidden but not destroyed, so its state can still be taken and compared with
    // what was stored.
    EXPECT_EQ(Settings::instance().get_windows_dockState(), frame.saveState(0));
}

// A description that does not load leaves a window without menus, tool bars
// and central view, which still shows, closes and stores its configuration.
TEST_F(MainWindowFrameTest, WindowWithoutDescriptionStillShowsClosesAndStores)
{
    // Kept as a copy, because descriptionUrl() gives access to a value shared by the whole process
    // that is overwritten next.
    const QString previous = MainWindow::descriptionUrl();
    MainWindow::descriptionUrl() =
        writeDocument("import QmlWidgetsAndLayouts 1.0\nMainWindow { NoSuchElement {} }\n");
    LogCapture log;
    // The description is read while the window is being built, so the URL has to be replaced
    // before this first call of window().
    MainWindow& frame = window();
    // Restored directly after the build and ahead of the assertions, since a failing ASSERT leaves
    // the test early and later windows would get the broken description.
    MainWindow::descriptionUrl() = previous;
    EXPECT_EQ(frame.get_centralView(), nullptr);
    EXPECT_EQ(frame.get_sceneTabs(), nullptr);
    EXPECT_EQ(frame.menuWidget(), nullptr);
    // Other parts may log about the faulty document too, so only lines carrying the window's own
    // tag are counted.
    const QStringList ours = log.lines().filter("[MainWindow]");
    ASSERT_EQ(ours.size(), 1) << log.lines().join("\n").toStdString();
    EXPECT_TRUE(ours[0].startsWith("critical "));

    showActive(frame);
    // Resetting the layout, applying the style sheet and saving are run although there is no
    // central view or tool bar for them to find.
    frame.onActionResetLayoutTriggered();
    frame.applyStylesheet();
    EXPECT_TRUE(frame.saveConfig());
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(Settings::instance().get_windows_dockState().isEmpty());
}

TEST_F(MainWindowFrameTest, ScreenshotOfTheEmptyWindow)
{
    MainWindow& frame = window();
    frame.resize(1100, 640);
    showActive(frame);
    // Lets pending layout and paint events run after the resize, so that the grabbed image shows
    // the settled window.
    QCoreApplication::processEvents();
    const QImage image = frame.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Creates missing parent folders as well and also succeeds when the folder exists. The folder
    // macro has to be a string literal, since the file name below is joined to it at compile time.
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(image.save(SCREENSHOT_FOLDER "/main-window-frame.png"));
    // A widget counts as visible only when its ancestors are shown, so this check depends on the
    // window having been shown above.
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        EXPECT_TRUE(bar->isVisible()) << bar->objectName().toStdString();
}

} // namespace
} // namespace Bench
