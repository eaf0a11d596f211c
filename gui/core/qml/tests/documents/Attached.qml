import QmlWidgetsAndLayouts 1.0

MainWindow {
    Frame {
        // No layout: the inner frame keeps the geometry it is given.
        Frame {
            objectName: "frame"
            Geometry.x: 100
            SizeHints.minimumWidth: 40
            ToolTip.text: "tip"
            Cursor.shape: Cursor.PointingHand
            StyleSheet.css: "color: red"
            Flags.visible: false
            Flags.acceptDrops: true
        }
    }
}
