import QmlWidgetsAndLayouts 1.0

MainWindow {
    title: "Frame window"
    Frame {
        objectName: "frame"
        BoxLayout {
            objectName: "column"
            direction: BoxLayout.TopToBottom
            Meta.objName: "mainLayout"
            Label { objectName: "tall"; Layout.verticalStretch: 2; Layout.horizontalStretch: 5 }
            Label { objectName: "plain" }
        }
    }
}
