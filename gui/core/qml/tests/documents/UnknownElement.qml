import QmlWidgetsAndLayouts 1.0

MainWindow {
    Gadget {}
}
