import QtQuick 2.1

// The root of a tutorial document: dims the window around the current step's
// highlighted object, shows the step's bubble and walks through the steps.
Item {
    id: root

    property int currentStepIdx: -1
    default property list<TutorialStep> steps
    readonly property TutorialStep currentStep: currentStepIdx >= 0 && currentStepIdx < steps.length
                                                ? steps[currentStepIdx] : null

    readonly property int fontSizeBig: 20
    readonly property int fontSizeNormal: 16
    readonly property int fontSizeSmall: 14
    readonly property int spacingBig: 20
    readonly property int spacingNormal: 10
    readonly property int spacingSmall: 5
    readonly property color colorBackground: "steelblue"
    readonly property color colorDarkened: Qt.darker(colorBackground, 1.25)
    readonly property color colorHighlight: Qt.lighter(colorBackground, 1.25)
    readonly property color colorForeground: "#ffffff"
    readonly property color colorBorders: "#777777"
    readonly property color colorSeparators: "#999999"

    readonly property color bubbleColor: "#2d7db7"
    property var highlightedObject: null
    property rect highlightRect: Qt.rect(0, 0, 0, 0)
    property rect centralRect: Qt.rect(0, 0, 0, 0)
    property bool bubbleReady: false
    property bool bubbleMoved: false
    // "", "up", "down", "left" or "right": where the arrow points.
    property string arrowSide: ""

    function stopTimers() {
        delayTimer.stop()
        geometryTimer.stop()
        repositionTimer.stop()
        executionTimer.stop()
    }
    function clearHighlight() {
        highlightedObject = null
        highlightRect = Qt.rect(0, 0, 0, 0)
    }
    function lookUp(step) {
        if (step.highlightedWidget !== "")
            return MainWindowHelper.getWidgetByObjectName(step.highlightedWidget)
        if (step.highlightedQuickItem !== "")
            return MainWindowHelper.getQuickItemByObjectName(step.highlightedQuickItem)
        return null
    }
    function next() {
        stopTimers()
        bubbleReady = false
        bubbleMoved = false
        clearHighlight()
        if (currentStepIdx + 1 >= steps.length) {
            currentStepIdx = -1
            return
        }
        currentStepIdx += 1
        highlightedObject = lookUp(currentStep)
        if (currentStep.delay > 0) {
            delayTimer.interval = currentStep.delay
            delayTimer.start()
        }
        geometryTimer.restart()
        executionTimer.restart()
    }
    function end() {
        stopTimers()
        clearHighlight()
        TutorialOverlayHelper.unloadTutorial()
    }
    function updateGeometry() {
        var central = MainWindowHelper.getWidgetByObjectName("centralView")
        centralRect = central ? MainWindowHelper.getObjectAbsoluteGeometry(central)
                              : Qt.rect(0, 0, 0, 0)
        highlightRect = highlightedObject ? MainWindowHelper.getObjectAbsoluteGeometry(highlightedObject)
                                          : Qt.rect(0, 0, 0, 0)
    }
    function clamp(value, low, high) {
        return Math.max(low, Math.min(value, high))
    }
    function repositionBubble() {
        var s = spacingBig
        if (width <= 0 || height <= 0)
            return
        var minX = s, maxX = width - bubble.width - s
        var minY = s, maxY = height - bubble.height - s
        if (bubbleMoved) {
            bubble.x = clamp(bubble.x, minX, maxX)
            bubble.y = clamp(bubble.y, minY, maxY)
            return
        }
        if (currentStep === null)
            return
        var position = null
        var arrow = ""
        var named = currentStep.highlightedWidget !== "" || currentStep.highlightedQuickItem !== ""
        if (currentStep.bubbleSmartPosition && named) {
            var top = dimTop.height * width, bottom = dimBottom.height * width
            var left = dimLeft.width * height, right = dimRight.width * height
            var centredX = clamp(placeholder.x + (placeholder.width - bubble.width) / 2, minX, maxX)
            var centredY = clamp(placeholder.y + (placeholder.height - bubble.height) / 2, minY, maxY)
            if (top > bottom && top > left && top > right) {
                position = Qt.point(centredX, placeholder.y - s - bubble.height)
                arrow = "down"
            } else if (left > top && left > bottom && left > right) {
                position = Qt.point(placeholder.x - s - bubble.width, centredY)
                arrow = "right"
            } else if (right > top && right > bottom && right > left) {
                position = Qt.point(placeholder.x + placeholder.width + s, centredY)
                arrow = "left"
            } else if (bottom > top && bottom > left && bottom > right) {
                position = Qt.point(centredX, placeholder.y + placeholder.height + s)
                arrow = "up"
            }
        } else {
            var cMinX = centralRect.x + s, cMaxX = centralRect.x + centralRect.width - bubble.width - s
            var cMinY = centralRect.y + s, cMaxY = centralRect.y + centralRect.height - bubble.height - s
            // A central area hidden or too small for the bubble (the welcome
            // page covers it) would put it past the window's corner.
            if (cMaxX < cMinX || cMaxY < cMinY) {
                cMinX = minX; cMaxX = maxX; cMinY = minY; cMaxY = maxY
            }
            position = Qt.point(cMinX + (cMaxX - cMinX) * currentStep.bubblePositionRatioX,
                                cMinY + (cMaxY - cMinY) * currentStep.bubblePositionRatioY)
        }
        if (position === null)
            return
        // Always readable: inside the window.
        bubble.x = clamp(position.x, minX, maxX)
        bubble.y = clamp(position.y, minY, maxY)
        arrowSide = arrow
        bubbleReady = true
    }

    onCurrentStepChanged: repositionTimer.restart()
    Component.onCompleted: next()

    Timer {
        id: delayTimer
        onTriggered: root.next()
    }
    Timer {
        id: geometryTimer
        interval: 50
        repeat: true
        triggeredOnStart: true
        onTriggered: root.updateGeometry()
    }
    Timer {
        id: repositionTimer
        interval: 1
        onTriggered: root.repositionBubble()
    }
    Timer {
        id: executionTimer
        interval: 1
        onTriggered: {
            if (root.currentStep !== null)
                root.currentStep.executed()
        }
    }

    Item {
        id: placeholder
        objectName: "highlight"
        x: root.highlightRect.x
        y: root.highlightRect.y
        width: root.highlightRect.width
        height: root.highlightRect.height

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            visible: root.currentStep !== null && root.currentStep.usable
            cursorShape: Qt.PointingHandCursor
            onClicked: TutorialOverlayHelper.simulateMouseClickAt(
                           Qt.point(mouse.x + placeholder.x, mouse.y + placeholder.y),
                           mouse.button, mouse.modifiers)
        }
        MouseBlocker {
            visible: root.currentStep === null || !root.currentStep.usable
        }
    }

    // Eight dimmers around the placeholder: corners and sides.
    Dimmer {
        x: 0
        y: 0
        width: Math.max(0, placeholder.x)
        height: Math.max(0, placeholder.y)
    }
    Dimmer {
        id: dimTop
        x: placeholder.x
        y: 0
        width: placeholder.width
        height: Math.max(0, placeholder.y)
        onHeightChanged: repositionTimer.restart()
    }
    Dimmer {
        x: placeholder.x + placeholder.width
        y: 0
        width: Math.max(0, root.width - x)
        height: Math.max(0, placeholder.y)
    }
    Dimmer {
        id: dimLeft
        x: 0
        y: placeholder.y
        width: Math.max(0, placeholder.x)
        height: placeholder.height
        onWidthChanged: repositionTimer.restart()
    }
    Dimmer {
        id: dimRight
        x: placeholder.x + placeholder.width
        y: placeholder.y
        width: Math.max(0, root.width - x)
        height: placeholder.height
        onWidthChanged: repositionTimer.restart()
    }
    Dimmer {
        x: 0
        y: placeholder.y + placeholder.height
        width: Math.max(0, placeholder.x)
        height: Math.max(0, root.height - y)
    }
    Dimmer {
        id: dimBottom
        x: placeholder.x
        y: placeholder.y + placeholder.height
        width: placeholder.width
        height: Math.max(0, root.height - y)
        onHeightChanged: repositionTimer.restart()
    }
    Dimmer {
        x: placeholder.x + placeholder.width
        y: placeholder.y + placeholder.height
        width: Math.max(0, root.width - x)
        height: Math.max(0, root.height - y)
    }

    Rectangle {
        x: placeholder.x - 2
        y: placeholder.y - 2
        width: placeholder.width + 4
        height: placeholder.height + 4
        color: "transparent"
        border.width: 2
        border.color: root.bubbleColor
        visible: root.highlightedObject !== null
    }

    Item {
        id: bubble
        objectName: "bubble"
        readonly property string message: root.currentStep !== null ? root.currentStep.message : ""
        readonly property string button: root.currentStep !== null ? root.currentStep.button : ""

        width: 350
        height: content.height + 2 * root.spacingBig
        opacity: root.bubbleReady && message !== "" ? 1 : 0
        visible: opacity > 0
        onWidthChanged: repositionTimer.restart()
        onHeightChanged: repositionTimer.restart()

        Rectangle {
            anchors.fill: parent
            color: root.bubbleColor
            opacity: 0.85
            radius: 5
        }
        Item {
            id: arrow
            objectName: "bubbleArrow"
            readonly property bool vertical: root.arrowSide === "up" || root.arrowSide === "down"
            readonly property real target: vertical
                                           ? placeholder.x + placeholder.width / 2 - bubble.x
                                           : placeholder.y + placeholder.height / 2 - bubble.y
            visible: root.arrowSide !== "" && !root.bubbleMoved
            clip: true
            width: vertical ? 40 : 20
            height: vertical ? 20 : 40
            x: root.arrowSide === "down" || root.arrowSide === "up" ? target - 20
               : root.arrowSide === "right" ? bubble.width : -20
            y: root.arrowSide === "down" ? bubble.height
               : root.arrowSide === "up" ? -20 : target - 20

            Rectangle {
                width: Math.SQRT2 * 20
                height: width
                rotation: 45
                color: root.bubbleColor
                opacity: 0.85
                x: (root.arrowSide === "right" ? 0 : root.arrowSide === "left" ? 20 : 20) - width / 2
                y: (root.arrowSide === "down" ? 0 : 20) - height / 2
            }
        }
        MouseArea {
            anchors.fill: parent
            drag.target: bubble
            drag.minimumX: root.spacingBig
            drag.maximumX: root.width - bubble.width - root.spacingBig
            drag.minimumY: root.spacingBig
            drag.maximumY: root.height - bubble.height - root.spacingBig
            onPositionChanged: {
                if (drag.active)
                    root.bubbleMoved = true
            }
        }
        Column {
            id: content
            x: root.spacingBig
            y: root.spacingBig
            width: bubble.width - 2 * root.spacingBig
            spacing: root.spacingBig

            Text {
                width: parent.width
                visible: bubble.message !== ""
                text: bubble.message
                font.pixelSize: root.fontSizeBig
                color: root.colorForeground
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            }
            Item {
                width: parent.width
                height: nextLabel.implicitHeight + 2 * root.spacingNormal
                visible: bubble.button !== ""
                Rectangle {
                    anchors.fill: nextArea
                    radius: 3
                    color: "transparent"
                    border.width: 1
                    border.color: root.colorForeground
                    opacity: nextArea.containsMouse ? 0.85 : 0.35
                }
                MouseArea {
                    id: nextArea
                    objectName: "nextButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: nextLabel.implicitWidth + 4 * root.spacingNormal
                    height: parent.height
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.next()
                    Text {
                        id: nextLabel
                        anchors.centerIn: parent
                        text: bubble.button
                        textFormat: Text.PlainText
                        font.pixelSize: root.fontSizeNormal
                        color: root.colorForeground
                    }
                }
            }
        }
        MouseArea {
            objectName: "closeButton"
            anchors.top: parent.top
            anchors.right: parent.right
            width: 30
            height: 30
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.end()
            Text {
                anchors.centerIn: parent
                text: "\u00D7"
                font.pixelSize: root.fontSizeBig
                color: root.colorForeground
                opacity: parent.containsMouse ? 1.0 : 0.65
            }
        }
    }
}
