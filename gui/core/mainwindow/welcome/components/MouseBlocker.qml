import QtQuick 2.1

MouseArea {
    anchors.fill: parent
    acceptedButtons: Qt.AllButtons
    onWheel: wheel.accepted = true
    onPressed: mouse.accepted = true
    onReleased: mouse.accepted = true
}
