import QmlWidgetsAndLayouts 1.0

Menu {
    title: "Not a window"
}
