import QtQuick 2.1

MouseArea {
    id: link
    property alias text: label.text
    property alias icon: image.source
    property alias font: label.font
    property alias textColor: label.color
    property alias horizontalAlignment: label.horizontalAlignment
    property int padding: 5
    property bool underlineOnHover: true

    width: row.width + 2 * padding
    height: row.height + 2 * padding
    cursorShape: Qt.PointingHandCursor
    hoverEnabled: true

    Row {
        id: row
        x: link.padding
        y: link.padding
        spacing: 5
        Image {
            id: image
            width: 24
            height: 24
            sourceSize: Qt.size(24, 24)
            visible: source != ""
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            visible: text !== ""
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            font.pixelSize: root.fontSizeNormal
            font.underline: link.underlineOnHover && link.containsMouse
            color: root.colorForeground
        }
    }
}
