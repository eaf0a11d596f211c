import QmlWidgetsAndLayouts 1.0
import Bench 1.0 as Bench
import QtQml 2.2

MainWindow {
    Meta.objName: "mainWindow"
    icon: Icon { all: ":/Bench/MainIcon" }
    cornerTopLeft: MainWindow.Left
    cornerTopRight: MainWindow.Right
    cornerBottomLeft: MainWindow.Left
    cornerBottomRight: MainWindow.Right
    // Until the stored geometry is restored.
    Geometry.x: ScreenRect.width / 10
    Geometry.y: ScreenRect.width / 10
    Geometry.width: ScreenRect.width * 8 / 10
    Geometry.height: ScreenRect.height * 8 / 10

    Action {
        id: actionExit
        Meta.objName: "actionExit"
        text: qsTr("Exit")
        shortcut: "Ctrl+Q"
        toolTip: qsTr("Exit the application")
        icon: Icon { all: ":/Bench/Exit" }
        onTriggered: MainWindowHelper.onActionExitTriggered()
    }

    Action {
        id: actionAbout
        Meta.objName: "actionAbout"
        text: qsTr("About...")
        shortcut: "Ctrl+,"
        toolTip: qsTr("Show more informations about Bench")
        onTriggered: MainWindowHelper.onActionAboutTriggered()
    }

    Action {
        id: actionSaveProject
        Meta.objName: "actionSaveProject"
        text: qsTr("Save")
        shortcut: "Ctrl+S"
        toolTip: qsTr("Save the project")
        icon: Icon { all: MainWindowHelper.modified ? ":/Bench/SaveNeeded" : ":/Bench/Save" }
        onTriggered: MainWindowHelper.onActionSaveProjectTriggered()
    }

    Action {
        id: actionOpenProject
        Meta.objName: "actionOpenProject"
        text: qsTr("Open...")
        shortcut: "Ctrl+O"
        toolTip: qsTr("Open an existing project from file")
        icon: Icon { all: ":/Bench/Open" }
        onTriggered: MainWindowHelper.onActionOpenProjectTriggered()
    }

    Action {
        id: actionSaveAsProject
        Meta.objName: "actionSaveAsProject"
        text: qsTr("Save As...")
        shortcut: "Ctrl+Shift+S"
        toolTip: qsTr("Save the project under another savefile")
        icon: Icon { all: ":/Bench/SaveAs" }
        onTriggered: MainWindowHelper.onActionSaveAsProjectTriggered()
    }

    Action {
        id: actionNewProject
        Meta.objName: "actionNewProject"
        text: qsTr("New empty flow")
        shortcut: "Ctrl+N"
        toolTip: qsTr("Create a new empty project")
        icon: Icon { all: ":/Bench/New" }
        onTriggered: MainWindowHelper.onActionNewProjectTriggered()
    }

    Action {
        id: actionImportProject
        Meta.objName: "actionImportProject"
        text: qsTr("Import...")
        toolTip: qsTr("Import a project file or a core file in the current project")
        icon: Icon { all: ":/Bench/Add" }
        onTriggered: MainWindowHelper.onActionImportProjectTriggered()
    }

    Action {
        id: actionExportCore
        Meta.objName: "actionExportCore"
        text: qsTr("Export Core...")
        toolTip: qsTr("Export current project in a .core file that is directly compatible with Weft")
        icon: Icon { all: ":/Bench/Core" }
        enabled: !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionExportCoreTriggered()
    }

    Action {
        id: actionStartStop
        Meta.objName: "actionStartStop"
        text: qsTr("Start/Stop")
        shortcut: "F9"
        toolTip: qsTr("Start/Stop all flows")
        icon: Icon { all: MainWindowHelper.started ? ":/Bench/Stop" : ":/Bench/Start" }
        enabled: !MainWindowHelper.welcomeScreenVisible
        onTriggered: {
            MainWindowHelper.set_started(!MainWindowHelper.started)
            MainWindowHelper.onActionStartStopTriggered()
        }
    }

    Action {
        id: actionFitInView
        Meta.objName: "actionFitInView"
        text: qsTr("Fit in view")
        shortcut: "Ctrl+F"
        toolTip: qsTr("Fit all items from the scene in central view")
        icon: Icon { all: ":/Bench/Fit" }
        enabled: MainWindowHelper.editingView.zoomable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: centralView.autoFitInView()
    }

    Action {
        id: actionStepByStep
        Meta.objName: "actionStepByStep"
        text: qsTr("Step by step")
        shortcut: "F10"
        toolTip: qsTr("Run step by step")
        icon: Icon { all: ":/Bench/Step" }
        enabled: !MainWindowHelper.started && !MainWindowHelper.welcomeScreenVisible
        autoRepeat: true
        onTriggered: MainWindowHelper.onActionStepByStepTriggered()
    }

    Action {
        id: actionScreenshot
        Meta.objName: "actionScreenshot"
        text: qsTr("Screenshot...")
        toolTip: qsTr("Screenshot")
        icon: Icon { all: ":/Bench/Screenshot" }
        enabled: !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionScreenshotTriggered()
    }

    Action {
        id: actionSettings
        Meta.objName: "actionSettings"
        text: qsTr("Settings...")
        toolTip: qsTr("Edit settings of Bench")
        icon: Icon { all: ":/Bench/Properties" }
        onTriggered: MainWindowHelper.onActionSettingsTriggered()
    }

    Action {
        id: actionSlideViewer
        Meta.objName: "actionSlideViewer"
        text: qsTr("Slideshow")
        shortcut: "F5"
        toolTip: qsTr("Launch the demo (sequence of slides) in a new window")
        icon: Icon { all: ":/Bench/Slide" }
        enabled: !MainWindowHelper.welcomeScreenVisible
        checkable: true
        checked: MainWindowHelper.viewer
        onTriggered: {
            MainWindowHelper.set_viewer(actionSlideViewer.checked)
            MainWindowHelper.onActionSlideViewerTriggered()
        }
    }

    Action {
        id: actionSlidePreviewMode
        Meta.objName: "actionSlidePreviewMode"
        text: qsTr("Slide preview")
        shortcut: "F6"
        toolTip: qsTr("Switch the view of slide builder to preview mode (as in slideshow)")
        icon: Icon { all: ":/Bench/Slide" }
        enabled: !MainWindowHelper.welcomeScreenVisible
        checkable: true
        checked: MainWindowHelper.preview
        onTriggered: {
            MainWindowHelper.set_preview(actionSlidePreviewMode.checked)
            MainWindowHelper.onActionSlidePreviewModeTriggered()
        }
    }

    Action {
        id: actionZoomIn
        Meta.objName: "actionZoomIn"
        text: qsTr("Zoom In")
        shortcut: "Ctrl++"
        toolTip: qsTr("Zoom closer")
        icon: Icon { all: ":/Bench/zoomin" }
        enabled: MainWindowHelper.editingView.zoomable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: centralView.zoomIn()
    }

    Action {
        id: actionZoomOut
        Meta.objName: "actionZoomOut"
        text: qsTr("Zoom Out")
        shortcut: "Ctrl+-"
        toolTip: qsTr("Zoom farther")
        icon: Icon { all: ":/Bench/zoomout" }
        enabled: MainWindowHelper.editingView.zoomable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: centralView.zoomOut()
    }

    Action {
        id: actionDelete
        Meta.objName: "actionDelete"
        text: qsTr("Delete")
        shortcut: "Del"
        toolTip: qsTr("Remove selected items")
        icon: Icon { all: ":/Bench/Delete" }
        enabled: MainWindowHelper.selectionFlags.deletable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionDeleteTriggered()
    }

    Action {
        id: actionRename
        Meta.objName: "actionRename"
        text: qsTr("Rename")
        shortcut: "F2"
        toolTip: qsTr("Rename current element")
        icon: Icon { all: ":/Bench/Rename" }
        enabled: MainWindowHelper.selectionFlags.renamable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionRenameTriggered()
    }

    Action {
        id: actionAddInputPin
        Meta.objName: "actionAddInputPin"
        text: qsTr("Add input pin")
        toolTip: qsTr("Add input pin on selected items")
        icon: Icon { all: ":/Bench/InputPin" }
        enabled: MainWindowHelper.selectionFlags.inputPinAdjustable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionAddInputPinTriggered()
    }

    Action {
        id: actionAddOutputPin
        Meta.objName: "actionAddOutputPin"
        text: qsTr("Add output pin")
        toolTip: qsTr("Add output pin on selected items")
        icon: Icon { all: ":/Bench/OutputPin" }
        enabled: MainWindowHelper.selectionFlags.outputPinAdjustable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionAddOutputPinTriggered()
    }

    Action {
        id: actionGroup
        Meta.objName: "actionGroup"
        text: qsTr("Group")
        shortcut: "Ctrl+G"
        toolTip: qsTr("Group several blocks")
        icon: Icon { all: ":/Bench/Group" }
        enabled: MainWindowHelper.selectionFlags.groupable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionGroupTriggered()
    }

    Action {
        id: actionUngroup
        Meta.objName: "actionUngroup"
        text: qsTr("Ungroup")
        shortcut: "Ctrl+Shift+G"
        toolTip: qsTr("Ungroup the selected group")
        icon: Icon { all: ":/Bench/Ungroup" }
        enabled: MainWindowHelper.selectionFlags.ungroupable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionUngroupTriggered()
    }

    Action {
        id: actionReloadProject
        Meta.objName: "actionReloadProject"
        text: qsTr("&Reload")
        shortcut: "Ctrl+R"
        toolTip: qsTr("Reload current project")
        icon: Icon { all: ":/Bench/Reload" }
        enabled: MainWindowHelper.opened && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionReloadProjectTriggered()
    }

    Action {
        id: actionEditGroup
        Meta.objName: "actionEditGroup"
        text: qsTr("Edit group")
        toolTip: qsTr("Edit the selected group")
        icon: Icon { all: ":/Bench/EditGroup" }
        enabled: MainWindowHelper.selectionFlags.editable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionEditGroupTriggered()
    }

    Action {
        id: actionCloseGroup
        Meta.objName: "actionCloseGroup"
        text: qsTr("Close group")
        toolTip: qsTr("Close the current group")
        icon: Icon { all: ":/Bench/CloseGroup" }
        enabled: MainWindowHelper.editingView.mode === Bench.EditingView.GroupView && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionCloseGroupTriggered()
    }

    Action {
        id: actionExportingPin
        Meta.objName: "actionExportingPin"
        text: qsTr("Export pin")
        toolTip: qsTr("Export this pin with parent of this group")
        icon: Icon { all: ":/Bench/OutputPin" }
        enabled: MainWindowHelper.selectionFlags.exportable && MainWindowHelper.editingView.mode === Bench.EditingView.GroupView && !MainWindowHelper.welcomeScreenVisible
        visible: MainWindowHelper.editingView.mode === Bench.EditingView.GroupView
        onTriggered: MainWindowHelper.onActionExportingPinTriggered()
    }

    Action {
        id: actionSharingPin
        Meta.objName: "actionSharingPin"
        text: qsTr("Share pin")
        toolTip: qsTr("Share this output pin with slides")
        icon: Icon { all: ":/Bench/OutputPin" }
        enabled: MainWindowHelper.selectionFlags.sharable && MainWindowHelper.editingView.mode === Bench.EditingView.ProjectView && !MainWindowHelper.welcomeScreenVisible
        visible: MainWindowHelper.editingView.mode === Bench.EditingView.ProjectView
        onTriggered: MainWindowHelper.onActionSharingPinTriggered()
    }

    Action {
        id: actionWelcome
        Meta.objName: "actionWelcome"
        text: qsTr("Get Started")
        onTriggered: MainWindowHelper.onActionWelcomeTriggered()
    }

    Action {
        id: actionTutorial
        Meta.objName: "actionTutorial"
        text: qsTr("Interactive tutorial")
        visible: MainWindowHelper.tutorialUrl !== ""
        onTriggered: MainWindowHelper.onActionTutorialTriggered(MainWindowHelper.tutorialUrl)
    }

    Action {
        id: actionResetLayout
        Meta.objName: "actionResetLayout"
        text: qsTr("Reset Layout")
        enabled: !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionResetLayoutTriggered()
    }

    Action {
        id: actionNewWindow
        text: qsTr("New window")
        icon: Icon { all: ":/Bench/Dock" }
        onTriggered: MainWindowHelper.onActionNewWindowTriggered()
    }

    Action {
        id: actionSelectAll
        Meta.objName: "actionSelectAll"
        text: qsTr("Select all")
        shortcut: "Ctrl+A"
        toolTip: qsTr("Select all items")
        icon: Icon { all: ":/Bench/SelectAll" }
        enabled: MainWindowHelper.selectable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionSelectAllTriggered()
    }

    Action {
        id: actionCopy
        Meta.objName: "actionCopy"
        text: qsTr("Copy")
        shortcut: "Ctrl+C"
        toolTip: qsTr("Copy selected items")
        icon: Icon { all: ":/Bench/Copy" }
        enabled: MainWindowHelper.selectionFlags.copyable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionCopyTriggered()
    }

    Action {
        id: actionCut
        Meta.objName: "actionCut"
        text: qsTr("Cut")
        shortcut: "Ctrl+X"
        toolTip: qsTr("Cut selected items")
        icon: Icon { all: ":/Bench/Cut" }
        enabled: MainWindowHelper.selectionFlags.copyable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionCutTriggered()
    }

    Action {
        id: actionPaste
        Meta.objName: "actionPaste"
        text: qsTr("Paste")
        shortcut: "Ctrl+V"
        toolTip: qsTr("Paste clipboard content")
        icon: Icon { all: ":/Bench/Paste" }
        enabled: MainWindowHelper.pasteable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionPasteTriggered()
    }

    Action {
        id: actionPasteInPlace
        Meta.objName: "actionPasteInPlace"
        text: qsTr("Paste in place")
        shortcut: "Ctrl+Shift+V"
        toolTip: qsTr("Paste clipboard content in place")
        icon: Icon { all: ":/Bench/Paste" }
        enabled: MainWindowHelper.pasteable && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionDuplicateTriggered()
    }

    Action {
        id: actionGenerateCode
        Meta.objName: "actionGenerateCode"
        text: qsTr("Generate code")
        icon: Icon { all: ":/Bench/C" }
        enabled: MainWindowHelper.selectedItems.embeddableGroups === 1 && MainWindowHelper.selectedItems.count === 1 && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionGenerateCode()
    }

    Action {
        id: actionConvertToEmbeddableGroup
        Meta.objName: "actionConvertToEmbeddableGroup"
        text: qsTr("Convert to custom sensor flow")
        icon: Icon { all: ":/Bench/Group" }
        enabled: MainWindowHelper.selectedItems.groups === 1 && MainWindowHelper.selectedItems.embeddableGroups === 0 && MainWindowHelper.selectedItems.count === 1 && !MainWindowHelper.welcomeScreenVisible
        onTriggered: MainWindowHelper.onActionConvertToEmbeddableGroup()
    }

    MenuBar {
        Meta.objName: "menubar"
        Menu {
            Meta.objName: "menuFile"
            title: qsTr("File")
            Menu {
                Meta.objName: "subMenuNew"
                title: qsTr("New")
                ActionRef { action: actionNewProject }
                Separator { Meta.objName: "menuNewSeparator" }
            }
            ActionRef { action: actionOpenProject }
            Menu {
                id: subMenuRecent
                onAboutToShow: MainWindowHelper.createMenuRecent(subMenuRecent)
                Meta.objName: "subMenuRecent"
                title: qsTr("Open recent")
            }
            Separator {}
            ActionRef { action: actionSaveProject }
            ActionRef { action: actionSaveAsProject }
            ActionRef { action: actionReloadProject }
            Separator {}
            ActionRef { action: actionImportProject }
            ActionRef { action: actionExportCore }
            Separator {}
            ActionRef { action: actionExit }
        }
        Menu {
            Meta.objName: "menuEdit"
            title: qsTr("Edit")
            ActionRef { action: MainWindowHelper.actionUndo }
            ActionRef { action: MainWindowHelper.actionRedo }
            Separator {}
            ActionRef { action: actionCopy }
            ActionRef { action: actionCut }
            ActionRef { action: actionPaste }
            ActionRef { action: actionPasteInPlace }
            Separator {}
            ActionRef { action: actionSelectAll }
            ActionRef { action: actionDelete }
            ActionRef { action: actionRename }
            Separator {}
            ActionRef { action: actionSharingPin }
            ActionRef { action: actionExportingPin }
            ActionRef { action: actionAddInputPin }
            ActionRef { action: actionAddOutputPin }
        }
        Menu {
            Meta.objName: "menuView"
            title: qsTr("View")
            ActionRef { action: actionZoomIn }
            ActionRef { action: actionZoomOut }
            ActionRef { action: actionFitInView }
            Separator {}
            ActionRef { action: actionSlidePreviewMode }
        }
        Menu {
            Meta.objName: "menuGroup"
            title: qsTr("Group")
            ActionRef { action: actionGroup }
            ActionRef { action: actionUngroup }
            Separator {}
            ActionRef { action: actionEditGroup }
            ActionRef { action: actionCloseGroup }
        }
        Menu {
            Meta.objName: "menuTools"
            title: qsTr("Tools")
            ActionRef { action: actionScreenshot }
            Separator {}
            ActionRef { action: actionSettings }
        }
        Menu {
            Meta.objName: "menuRun"
            title: qsTr("Run")
            ActionRef { action: actionStartStop }
            ActionRef { action: actionStepByStep }
            Separator {}
            ActionRef { action: actionSlideViewer }
        }
        Menu {
            Meta.objName: "menuWindow"
            title: qsTr("Window")
            Menu {
                id: subMenuLayout
                onAboutToShow: MainWindowHelper.createMenuWindow(subMenuLayout)
                title: qsTr("Layout")
            }
            ActionRef { action: actionResetLayout }
            Separator {}
            ActionRef { action: actionNewWindow }
        }
        Menu {
            Meta.objName: "menuHelp"
            title: qsTr("Help")
            ActionRef { action: actionWelcome }
            ActionRef { action: actionTutorial }
            Separator {}
            ActionRef { action: actionAbout }
        }
    }

    ToolBar {
        Meta.objName: "fileBar"
        title: qsTr("File toolbar")
        floatable: false
        allowedAreas: ToolBar.All
        ActionRef { action: actionNewProject }
        ActionRef { action: actionOpenProject }
        ActionRef { action: actionSaveProject }
        ActionRef { action: actionReloadProject }
    }

    ToolBar {
        Meta.objName: "actionBar"
        title: qsTr("Action toolbar")
        floatable: false
        allowedAreas: ToolBar.All
        ActionRef { action: MainWindowHelper.actionUndo }
        ActionRef { action: MainWindowHelper.actionRedo }
        Separator {}
        ActionRef { action: actionCopy }
        ActionRef { action: actionCut }
        ActionRef { action: actionPaste }
        Separator {}
        ActionRef { action: actionDelete }
        ActionRef { action: actionRename }
        Separator {}
        ActionRef { action: actionSharingPin }
        ActionRef { action: actionExportingPin }
        ActionRef { action: actionAddInputPin }
        ActionRef { action: actionAddOutputPin }
    }

    ToolBar {
        Meta.objName: "groupBar"
        title: qsTr("Group toolbar")
        floatable: false
        allowedAreas: ToolBar.All
        ActionRef { action: actionGroup }
        ActionRef { action: actionUngroup }
        Separator {}
        ActionRef { action: actionEditGroup }
        ActionRef { action: actionCloseGroup }
    }

    ToolBar {
        Meta.objName: "viewBar"
        title: qsTr("View toolbar")
        floatable: false
        allowedAreas: ToolBar.All
        ActionRef { action: actionZoomIn }
        ActionRef { action: actionZoomOut }
        ActionRef { action: actionFitInView }
    }

    ToolBar {
        Meta.objName: "settingsBar"
        title: qsTr("Settings toolbar")
        floatable: false
        allowedAreas: ToolBar.All
        ActionRef { action: actionSettings }
    }

    ToolBar {
        Meta.objName: "playBar"
        title: qsTr("Play toolbar")
        floatable: false
        allowedAreas: ToolBar.All
        ActionRef { action: actionSlideViewer }
        ActionRef { action: actionStartStop }
        ActionRef { action: actionStepByStep }
    }

    Frame {
        Meta.objName: "mainWidget"
        BoxLayout {
            direction: BoxLayout.TopToBottom
            paddingTop: 0
            paddingLeft: 0
            paddingRight: 0
            paddingBottom: 0
            Bench.SceneTabView {
                id: sceneTabs
                Meta.objName: "sceneTabs"
                onReady: MainWindowHelper.set_sceneTabs(sceneTabs.object)
            }
            Bench.CentralView {
                id: centralView
                Meta.objName: "centralView"
                onReady: MainWindowHelper.set_centralView(centralView.object)
            }
        }
    }
}
