import QmlWidgetsAndLayouts 1.0

MainWindow {
    DockWidget { objectName: "nowhere"; title: "No area" }
    DockWidget {
        objectName: "left"
        title: "Left"
        Dock.area: DockWidget.LeftDockWidgetArea
        PushButton {
            objectName: "button"
            Menu { objectName: "buttonMenu"; Action { text: "Inside" } }
        }
    }
    Label { objectName: "earlier" }
    Label { objectName: "later" }
}
