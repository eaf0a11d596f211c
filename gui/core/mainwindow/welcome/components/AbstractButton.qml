import QtQuick 2.1

// A flat button: a border, and a background that sinks while pressed and
// brightens under the pointer.
MouseArea {
    id: button
    cursorShape: Qt.PointingHandCursor
    hoverEnabled: true

    Rectangle {
        anchors.fill: parent
        color: root.colorBorders
    }
    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 1
        anchors.rightMargin: 1
        anchors.topMargin: button.pressed ? 2 : 1
        anchors.bottomMargin: button.pressed ? 1 : 2
        color: button.pressed ? root.colorDarkened
                              : Qt.lighter(root.colorBackground, button.containsMouse ? 1.35 : 1.25)
    }
}
