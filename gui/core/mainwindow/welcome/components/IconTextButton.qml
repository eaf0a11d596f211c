import QtQuick 2.1

AbstractButton {
    id: button
    property alias text: label.text
    property alias icon: image.source
    readonly property bool hasIcon: image.source != ""
    readonly property bool hasText: label.text !== ""

    implicitHeight: 40
    implicitWidth: hasIcon && hasText ? image.width + label.implicitWidth + 30
                 : hasIcon ? image.width + 20
                 : hasText ? label.implicitWidth + 20 : 0

    Image {
        id: image
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: button.hasIcon
    }
    Text {
        id: label
        anchors.left: button.hasIcon ? image.right : parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: root.fontSizeNormal
        color: root.colorForeground
    }
}
