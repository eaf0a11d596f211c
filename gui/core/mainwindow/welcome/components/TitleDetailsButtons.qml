import QtQuick 2.1

// A sample card: its title, one star per level and its description.
AbstractButton {
    id: card
    property alias title: titleText.text
    property alias details: detailsText.text
    property int stars: 0

    height: 120

    Text {
        id: titleText
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.right: starRow.left
        anchors.margins: 10
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: root.fontSizeNormal
        color: root.colorHighlight
    }
    Row {
        id: starRow
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        spacing: 2
        opacity: card.containsMouse ? 1.0 : 0.65
        Repeater {
            objectName: "stars"
            model: Math.max(0, card.stars)
            Image {
                source: "../images/mark.svg"
                width: 16
                height: 16
                sourceSize: Qt.size(16, 16)
            }
        }
    }
    Text {
        id: detailsText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleText.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 10
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: root.fontSizeSmall
        color: root.colorForeground
    }
}
