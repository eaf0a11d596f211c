import QtQuick 2.1

Rectangle {
    color: "black"
    opacity: 0.65
    MouseBlocker {}
}
