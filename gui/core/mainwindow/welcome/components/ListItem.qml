import QtQuick 2.1

MouseArea {
    id: item
    property alias text: label.text
    property alias icon: image.source
    property alias textColor: label.color

    height: 30
    cursorShape: Qt.PointingHandCursor
    hoverEnabled: true

    Rectangle {
        anchors.fill: parent
        color: root.colorHighlight
        opacity: 0.15
        visible: item.containsMouse
    }
    Image {
        id: image
        x: 5
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        id: label
        anchors.left: image.right
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: root.fontSizeNormal
        color: root.colorForeground
    }
}
