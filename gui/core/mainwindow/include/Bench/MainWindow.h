// The desktop application's one main window. Its menus, tool bars, actions
// and central area come from a QML description that binds to the window's
// published state; the window owns the project's scenes, undo stack and
// selection, and hears the script sessions. GUI thread only.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/Export.h"
#include "Bench/MainWindowState.h"
#include "Bench/PlayerManager.h"
#include "Bench/ProjectFileStamp.h"
#include "Bench/SelectionableObject.h"

#include "Util/Scripting/ScopedScriptElement.h"
#include "Util/Scripting/ScriptEngineListener.h"
#include "Util/System/Singleton.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QQmlEngine>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QAction;
class QDir;
class QGraphicsScene;
class QMenuBar;
class QQuickItem;
class QQuickWidget;
class QmlAction;
class QmlMenu;

namespace Json
{
class Value;
} // namespace Json

namespace Bench
{
class BENCH_CORE_API MainWindow;
} // namespace Bench

// The one instance pointer lives in BenchCore.
extern template class Util::System::Singleton<Bench::MainWindow>;

namespace Bench
{

class BuilderSceneBase;
class CentralView;
class ChangeElementEvent;
class ElementBase;
class FilterGroupElementBase;
class FilterManagerElement;
class FlowBuilderScene;
class PopupAsyncPropertyUpdater;
class Project;
class ProjectTrustBar;
class ProjectWriter;
class PropertyElement;
class PropertyEventSynchronizer;
class SceneTabView;
class SelectionSynchronizer;
class SlideBuilderScene;
class SlideViewerDialog;
class SlideViewerScene;
class UndoEngine;
class UpdaterClient;
// Used by the document, autosave, run and help operations.
class Autosaver;
class HelpMenuBuilder;
class ScriptSessionListener;
class TutorialOverlayWidget;
class WelcomeScreenHelper;

class BENCH_CORE_API MainWindow : public QMainWindow,
                                  public Util::System::Singleton<MainWindow>,
                                  public SelectionableObject,
                                  public ElementObserver,
                                  public Util::Scripting::ScriptEngineListener
{
    Q_OBJECT
    Q_PROPERTY(Bench::EditingView* editingView READ get_editingView CONSTANT)
    Q_PROPERTY(Bench::SelectedItems* selectedItems READ get_selectedItems CONSTANT)
    Q_PROPERTY(Bench::SelectionFlags* selectionFlags READ get_selectionFlags CONSTANT)
    BENCH_READ_PROPERTY(QmlAction*, actionUndo, nullptr)
    BENCH_READ_PROPERTY(QmlAction*, actionRedo, nullptr)
    BENCH_WRITE_PROPERTY(Bench::CentralView*, centralView, nullptr)
    BENCH_WRITE_PROPERTY(Bench::SceneTabView*, sceneTabs, nullptr)
    BENCH_READ_PROPERTY(bool, welcomeScreenVisible, false)
    BENCH_READ_PROPERTY(QString, tutorialUrl, QString())
    BENCH_READ_PROPERTY(bool, opened, false)
    BENCH_READ_PROPERTY(bool, pasteable, false)
    BENCH_READ_PROPERTY(bool, modified, false)
    BENCH_READ_PROPERTY(bool, selectable, false)
    BENCH_WRITE_PROPERTY(bool, started, false)
    BENCH_WRITE_PROPERTY(bool, preview, false)
    BENCH_WRITE_PROPERTY(bool, viewer, false)

public:
    // The description the window loads; tests point it at another document.
    static QString& descriptionUrl();

    MainWindow(Project* project, QMainWindow* parent);
    ~MainWindow() override;

    EditingView* get_editingView() const { return _editingView; }
    SelectedItems* get_selectedItems() const { return _selectedItems; }
    SelectionFlags* get_selectionFlags() const { return _selectionFlags; }

    Project* getProject() const { return _project; }
    QGraphicsScene* getCurrentScene() const { return _currentScene; }
    ElementBase* getEditingElement() const { return _editingElement; }
    FilterGroupElementBase* getCurrentFilterContainer() const { return _currentFilterContainer; }
    const QStringList& getMruProjects() const { return _mruProjects; }
    QUndoStack& undoStack() { return _undoStack; }
    UndoEngine& undoEngine() const { return *_undoEngine; }
    PopupAsyncPropertyUpdater* getPropertyUpdater() const { return _propertyUpdater; }
    QMenuBar* getMainMenuBar() const { return menuBar(); }
    bool isProjectOpened() const { return get_opened(); }
    // While a project is read in or cleaned out: its elements come and go one
    // by one, and projectLoaded or projectCreated follows.
    bool isLoadingProject() const { return _bLoadingProject; }
    QTimer& autosaveTimer() { return _autosaveTimer; }
    QQmlEngine& qmlEngine() { return _qmlEngine; }

    // Stores the window, dock and plug-in configuration; false when it did not.
    bool saveConfig();
    // Restores it; false when reading failed.
    bool restoreConfig(bool noPlugin);
    // Applies the user settings to the scenes, the project and the autosave timer.
    void applySettings();
    // The edited slide's style in slide preview, otherwise none.
    void applyStylesheet();

    Q_INVOKABLE void createMenuWindow(QmlMenu* menuWrapper);
    Q_INVOKABLE void createMenuRecent(QmlMenu* menuWrapper);
    Q_INVOKABLE void clearMenu(QmlMenu* menuWrapper);
    Q_INVOKABLE void showTooltip(QString text);
    Q_INVOKABLE void hideTooltip();
    Q_INVOKABLE QRect getObjectAbsoluteGeometry(QObject* object);
    Q_INVOKABLE QWidget* getWidgetByObjectName(QString name);
    Q_INVOKABLE void addBlockElementOnScene(QString plugin, QString type, QString name,
                                            QVariant parent, QPoint pos);
    Q_INVOKABLE void addPanelElementOnScene(QString plugin, QString type, QString name,
                                            QVariant parent, QPoint pos, QSize size);
    Q_INVOKABLE void addLinkOnScene(QVariant sourcePinElementQuery, QVariant destPinElementQuery);
    Q_INVOKABLE void selectElement(QVariant elementQuery);
    Q_INVOKABLE void unselectElements();
    Q_INVOKABLE bool closeCurrentProject();
    Q_INVOKABLE void showWelcomeScreen();
    Q_INVOKABLE void hideWelcomeScreen();
    Q_INVOKABLE void refreshWelcomeScreen();

signals:
    void currentPropertyChanged(Bench::PropertyElement* property);
    void showHelpTriggered();
    void editingElementChanged(Bench::ElementBase* pPreviousElement);
    void currentFilterContainerChanged(Bench::FilterGroupElementBase* pPreviousElement);
    void projectLoaded();
    void projectCreated();

public slots:
    void zoomItem(Bench::ElementBase* element);
    void setCurrentProperty(Bench::PropertyElement* property);
    void onEscapePressed();
    void onActionNewProjectTriggered();
    void onActionOpenProjectTriggered();
    bool onActionSaveAsProjectTriggered();
    bool onActionSaveProjectTriggered();
    void onActionImportProjectTriggered();
    void onActionExportCoreTriggered();
    void onActionReloadProjectTriggered();
    void onTemplateClicked();
    void onProjectCleaned(bool bClean);
    void onActionSettingsTriggered();
    void onActionResetLayoutTriggered();
    void onActionDeleteTriggered();
    void onActionSelectAllTriggered();
    void onActionCopyTriggered();
    void onActionCutTriggered();
    void onActionPasteTriggered();
    void onActionDuplicateTriggered();
    void onActionRenameTriggered();
    void onActionAddInputPinTriggered();
    void onActionAddOutputPinTriggered();
    void onActionSlideViewerTriggered();
    void onActionSlidePreviewModeTriggered();
    void onActionGroupTriggered();
    void onActionUngroupTriggered();
    void onActionEditGroupTriggered();
    void onActionCloseGroupTriggered();
    void onActionSharingPinTriggered();
    void onActionExportingPinTriggered();
    void onSlideViewerClosed();
    void onActionGenerateCode();
    void onActionConvertToEmbeddableGroup();
    void onActionAboutTriggered();
    void onActionStartStopTriggered();
    void onActionShowHelpTriggered();
    void onActionStepByStepTriggered();
    void onActionScreenshotTriggered();
    void onActionNewWindowTriggered();
    void onAutosaveTimeout();
    void onOpenRecentProjectClicked();
    void onActionWelcomeTriggered();
    void onActionTutorialTriggered(QString pathOrUrl);
    void onActionExitTriggered();

private slots:
    void onSceneTabsElementSelected(Bench::ElementBase* pElement);
    void onCurrentSceneSelectionChanged();
    void onCurrentSceneElementAddedOrRemoved();
    void onClipBoardDataChanged();
    void onUpdaterClientUpdateDownloading();
    void onUpdaterClientUpdateInstallable();
    void onUpdaterClientNewVersionDownloading();
    void onUpdaterClientNewVersionInstallable();
    void onUpdaterClientDownloadFailed();
    void onUpdaterClientDownloadProgress(float progress);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void onChangingSelection(QSet<ElementBase*>& elements) override;
    void onSelectionChanged(const QSet<ElementBase*>& elements) override;
    void elementEvent(const ElementEvent& event) override;

    void onScriptSessionError(const Util::Scripting::ScriptError& error,
                              const Util::Scripting::ScriptSession& session) override;
    bool onScriptSessionBreakpoint(const Util::Scripting::ScriptError& error,
                                   const Util::Scripting::ScriptSession& session) override;
    void onScriptSessionStarted(const Util::Scripting::ScriptSession& session) override;
    void onScriptSessionFinished(const Util::Scripting::ScriptSession& session) override;
    void onScriptEngineError(const std::string& language, const std::string& message) override;

private:
    void registerQmlTypes();
    void registerResourceFonts();
    void createUndoActions();
    void createScenes();
    void loadDescription();
    void indexActions();
    void placeCentralView();
    void connectSignals();

    EditingView* _editingView;       // child of the window
    SelectedItems* _selectedItems;   // child of the window
    SelectionFlags* _selectionFlags; // child of the window
    QQmlEngine _qmlEngine;
    QHash<QString, QAction*> _actionsIndex; // owned by the window's children
    PopupAsyncPropertyUpdater* _propertyUpdater = nullptr;
    FlowBuilderScene* _flowBuilderScene = nullptr;   // owned
    SlideBuilderScene* _slideBuilderScene = nullptr; // owned
    SlideViewerScene* _slideViewerScene = nullptr;   // owned
    QGraphicsScene* _currentScene = nullptr;         // one of the three
    ElementBase* _editingElement = nullptr;
    FilterGroupElementBase* _currentFilterContainer = nullptr;
    PropertyEventSynchronizer* _propertyEventSynchronizer = nullptr; // owned
    SlideViewerDialog* _slideViewer = nullptr;                       // owned; null while closed
    Project* _project;                                               // not owned
    SelectionSynchronizer* _selectionSynchronizer = nullptr;         // owned
    QTimer _autosaveTimer;
    QStringList _mruProjects;
    PlayerManager _playerManager;
    // Publishes the player manager to the project's scripts as "player".
    Util::Scripting::ScopedScriptElement _playerAttachment;
    QUndoStack _undoStack;
    UndoEngine* _undoEngine = nullptr; // owned
    bool _bRestoringConfig = false;
    bool _bLoadingProject = false;
    ElementObserverHandler _observerHandler;
    UpdaterClient* _updaterClient = nullptr; // owned

    // Project documents, autosave, recent projects, run control, help menu.
public:
    // Whether the project may be closed (asks about unsaved changes).
    bool checkProjectClosing();
    // Where the file dialogs start: the folder of an opened project; for a
    // new one (or one made from a template or sample) the user's own folder.
    QString dialogFolder() const;
    bool createNewProject(bool withDefaults);
    void openFile(const QString& path);
    bool importFile(const QString& path);
    void saveAsProject(const QString& path);
    void updateAsNewProject();
    // The project differs from its file by changes that left no undo step
    // (a migration): modified until the next save, which clears it as any does.
    void markModified();
    // A new project holding a copy of a template or sample, named after it.
    void newProjectFromTemplate(const QString& path);
    void createDefaultFilterManager();
    void createDefaultSlide();
    // Offers the autosave a crash left; removes it when the user declines,
    // not when a quit ended the question unanswered. A restored project is
    // modified, and opened when the autosave notes the file it came from;
    // its autosave goes once it is saved.
    bool tryOpenAutosaveFile();
    void cleanAutosaveFiles();
    // Ends the program without a question, as when the system asks it to:
    // unsaved changes are written to the autosave, which the next start
    // offers. True when the project had unsaved changes, whose autosaves
    // must then stay.
    bool quitKeepingChanges();
    QString getLastOpenedProject() const;
    void updateStartStopButton();
    void initializeHelpMenu();
    QAction* createHelpAction(const QDir& docDir, const Json::Value& entry);
    // The documents the welcome screen links to, from the help index.
    QUrl getReferenceDocUrl();
    QUrl getRequirementsDocUrl();
    QUrl getGoFurtherDocUrl();
    Autosaver& autosaver();

    // After a load or an import: a project that opened restricted and holds
    // code shows the trust bar; one without code is trusted at once. path
    // and digest: the file loaded, remembered when the user trusts it.
    // changed: the files of the code of a trusted project file that changed.
    void offerTrust(const QString& path, const QString& digest, const QStringList& changed = {});
    // "Trust and run": what waited runs, as if the project had opened trusted.
    void trustProject();
    // Null until a project opened restricted.
    ProjectTrustBar* getTrustBar() const { return _trustBar; }
    // The user's word on the open project's file itself, code or not: their
    // own (new, or saved by them), a file they trusted, or one trusted
    // without a look. The firmware tools run on what a project names.
    bool isProjectFileTrusted() const { return _projectFileTrusted; }

protected:
    void addMruProject(const QString& path);
    void removeMruProject(const QString& path);

private:
    QWidget* visibleParent();
    void fitCentralView();
    void hideVisibleWelcomeScreen();
    ScriptSessionListener& scriptListener();
    HelpMenuBuilder& helpMenu();

    // Made at first use; shared pointers, so that this header needs only their names.
    std::shared_ptr<Autosaver> _autosaver;
    bool _quitRequested = false; // by quitKeepingChanges
    // The autosave the open project was restored from; empty for any other.
    // A replaced project leaves it to the cleaning at exit.
    QString _restoredAutosave;
    // A saved project needs its autosave no more.
    void dropRestoredAutosave();
    // importFile on the bytes that read returns: the restore reads its
    // autosave its own way.
    bool importFrom(const QString& path, const std::function<QByteArray()>& read);
    // What the project's file held when the project last read or wrote it
    // (for a restored project: before the crash). Save asks before it
    // replaces anything else.
    ProjectFileStamp _projectFile;
    // What follows any successful write of the project to its file.
    void onProjectWritten(const QString& path, const ProjectWriter& writer);
    std::shared_ptr<HelpMenuBuilder> _helpMenu;
    std::shared_ptr<ScriptSessionListener> _scriptListener;
    ProjectTrustBar* _trustBar = nullptr; // child of the window
    QString _trustPath;
    QString _trustDigest;
    bool _projectFileTrusted = true; // no project opened yet
    int _codeChangeListener = 0;

    // A saved file of a trusted project is trusted; a restricted one stays so.
    void rememberSavedProject(const QString& path);
    void hideTrustBar();
    void placeTrustBar();
    // A file of the trusted project's code that changed while it was open
    // brings the bar back, naming it; heard from any thread, shown on this one.
    void listenForCodeChanges();
    void stopListeningForCodeChanges();
    void onCodeChanged();

    // Editing element, current container, selection recount and editing commands.
public:
    // Null means the project; a flow shows the project with that flow current.
    void setEditingElement(ElementBase* element);
    void setCurrentFilterContainer(FilterGroupElementBase* container);
    // The flow of the current container, or null.
    FilterManagerElement* getCurrentFilterManager() const;
    // The scene the editing commands act on; null in slide preview.
    BuilderSceneBase* getCurrentBuilderScene() const;
    // Shows the edited slide in the viewer while previewing, else in its editor.
    void updateSlideView();
    void updateWindowTitle();

private:
    void showFlowScene();
    void onElementDestroying(ElementBase* element);
    void onElementChanged(const ChangeElementEvent& event);
    // The commands' failure guard (CommandGuard) with the window as parent.
    void runCommand(const QString& title, const QString& prefix, const std::function<void()>& work);
    void runSceneCommand(const QString& title,
                         const std::function<void(BuilderSceneBase&)>& command);

    bool showSlideshow();
    void forgetSlideshow();

    ElementBase* _destroyingElement = nullptr; // never selected on its way out

    // Welcome page, update installs and tutorials.
public:
    // The page's item registered under that name, or null.
    Q_INVOKABLE QQuickItem* getQuickItemByObjectName(QString name);
    WelcomeScreenHelper* getWelcomeScreenHelper() const { return _welcomeScreenHelper; }
    TutorialOverlayWidget* getTutorialOverlay() const { return _tutorialOverlay; }
    UpdaterClient* getUpdaterClient() const { return _updaterClient; }

protected:
    // The lists of templates and samples, and the templates under File > New.
    void initializeSamples();

private slots:
    void onWelcomeScreenActionRequested(int action, QString pathOrUrl);

private:
    void createWelcomeScreen();
    // The page and the overlay run on the window's engine: they go first.
    void destroyWelcomeScreen();
    void placeWelcomeScreen();
    void installUpdate();
    void installNewVersion();
    void openFromWelcomeScreen(const QString& path);

    WelcomeScreenHelper* _welcomeScreenHelper = nullptr; // child of the window
    QQuickWidget* _welcomeScreenView = nullptr;          // child of the window
    TutorialOverlayWidget* _tutorialOverlay = nullptr;   // child of the window
};

} // namespace Bench
