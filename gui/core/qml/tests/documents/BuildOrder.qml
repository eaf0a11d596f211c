import QmlWidgetsAndLayouts 1.0
import QmlTesting 1.0

MainWindow {
    Recorder {
        objectName: "outer"
        Recorder {
            objectName: "first"
            Recorder { objectName: "leaf" }
        }
        Recorder { objectName: "second" }
    }
}
