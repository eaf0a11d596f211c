import QmlWidgetsAndLayouts 1.0

MainWindow {
    BoxLayout {
        objectName: "row"
        direction: BoxLayout.LeftToRight
        Label { objectName: "wide"; Layout.verticalStretch: 2; Layout.horizontalStretch: 5 }
        BoxLayout { objectName: "nested" }
    }
}
