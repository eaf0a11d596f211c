import QmlWidgetsAndLayouts 1.0

MainWindow {
    Splitter {
        objectName: "splitter"
        orientation: Splitter.Vertical
        collapsible: false
        TabWidget {
            objectName: "tabs"
            tabPosition: TabWidget.South
            Label { objectName: "firstPage"; Tab.title: "First" }
            Label { objectName: "secondPage"; Tab.title: "Second"; Tab.icon: Icon {} }
        }
        StackedWidget {
            objectName: "stack"
            Label { objectName: "bottom" }
            Label { objectName: "top" }
        }
        GroupBox {
            objectName: "group"
            title: "Options"
            checkable: true
            checked: true
            GridLayout {
                objectName: "grid"
                horizontalSpacing: 3
                Label { objectName: "cell"; Layout.row: 1; Layout.col: 2; Layout.colSpan: 2; Layout.alignment: Layout.Right | Layout.Top }
                BoxLayout { objectName: "inner"; Layout.row: 0; Layout.col: 0 }
            }
        }
        ListView { objectName: "list"; model: fruits }
        ProgressBar { objectName: "progress"; value: 30 }
    }
    MenuBar { Menu { objectName: "menu"; title: "Menu" } }
}
