import QmlWidgetsAndLayouts 1.0

MainWindow {
    Frame {
        BoxLayout {
            direction: BoxLayout.TopToBottom
            CheckBox { objectName: "check"; text: "Check" }
            ComboBox { objectName: "byIndex"; model: fruits; currentIndex: 2; currentText: "apple" }
            ComboBox { objectName: "byText"; model: fruits; currentText: "pear" }
            TextEdit { objectName: "plainEdit"; richText: false; text: "hello" }
            LineEdit { objectName: "line"; text: "abc" }
            SpinBox { objectName: "inRange"; value: 500; maximum: 1000 }
            SpinBox { objectName: "outOfRange"; value: 5000; maximum: 1000 }
            Slider { objectName: "slider"; value: 150; maximum: 200 }
            ProgressBar { objectName: "progress"; value: 150; maximum: 200 }
        }
    }
    Action { id: toggle; objectName: "toggle"; text: "Toggle"; checkable: true; checked: true }
    ToolBar { objectName: "tools"; ActionRef { action: toggle } }
}
