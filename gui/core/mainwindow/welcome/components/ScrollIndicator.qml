import QtQuick 2.1

// A thin bar on the right edge of a flickable, shown only when its content
// does not fit; the handle may be dragged to scroll.
Item {
    id: indicator
    property Flickable flickable
    readonly property real travel: height - handle.height

    width: 6.5
    anchors.top: flickable.top
    anchors.bottom: flickable.bottom
    anchors.right: flickable.right
    visible: flickable.contentHeight > flickable.height

    Rectangle {
        id: handle
        width: parent.width
        radius: width / 2
        color: root.colorSeparators
        opacity: dragArea.pressed ? 0.9 : 0.6
        height: Math.max(20, indicator.height * flickable.visibleArea.heightRatio)
    }
    Binding {
        target: handle
        property: "y"
        when: !dragArea.drag.active
        value: indicator.travel * flickable.contentY
               / Math.max(1, flickable.contentHeight - flickable.height)
    }
    MouseArea {
        id: dragArea
        anchors.fill: handle
        drag.target: handle
        drag.axis: Drag.YAxis
        drag.minimumY: 0
        drag.maximumY: indicator.travel
        onPositionChanged: {
            if (drag.active && indicator.travel > 0)
                flickable.contentY = handle.y / indicator.travel
                                     * (flickable.contentHeight - flickable.height)
        }
    }
}
