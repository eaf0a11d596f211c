import QtQuick 2.1

// One step of a tutorial; executed() fires once when it becomes current.
QtObject {
    property int delay: 0
    property bool usable: false
    property string button: ""
    property string message: ""
    property string highlightedWidget: ""
    property string highlightedQuickItem: ""
    property bool bubbleSmartPosition: false
    property real bubblePositionRatioX: 0.5
    property real bubblePositionRatioY: 0.5

    signal executed()
}
