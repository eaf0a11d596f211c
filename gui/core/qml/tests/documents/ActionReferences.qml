import QmlWidgetsAndLayouts 1.0

MainWindow {
    ActionRef { objectName: "tooEarly"; action: save }
    Action { id: save; objectName: "save"; text: "Save"; Meta.objName: "actSave" }
    MenuBar {
        Menu {
            objectName: "file"
            title: "File"
            ActionRef { action: save }
            Section { text: "Recent" }
            ActionRef { action: later }
            Separator {}
        }
    }
    ToolBar {
        objectName: "tools"
        ActionRef { action: save }
        Section { text: "Hidden" }
        Separator {}
        Label { objectName: "toolLabel"; text: "in the bar" }
    }
    Action { id: later; objectName: "later"; text: "Later" }
}
