import QtQuick 2.1

Item {
    id: separator
    property color color: root.colorSeparators
    readonly property real slant: Math.tan(15 * Math.PI / 180)

    width: 2 + height * slant
    clip: true

    Rectangle {
        width: 1.5
        height: separator.height / Math.cos(15 * Math.PI / 180)
        anchors.centerIn: parent
        rotation: 15
        antialiasing: true
        color: separator.color
    }
}
