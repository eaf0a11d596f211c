import QtQuick 2.1
import Bench 1.0
import "components"

// The welcome page. It only reads the helper's properties and asks for
// everything through the helper's actionRequested signal.
Rectangle {
    id: root
    objectName: "welcomeScreen"

    readonly property int fontSizeBig: 20
    readonly property int fontSizeNormal: 16
    readonly property int fontSizeSmall: 14
    readonly property int spacingBig: 20
    readonly property int spacingNormal: 10
    readonly property int spacingSmall: 5
    readonly property color colorBorders: "#777777"
    readonly property color colorSeparators: "#999999"
    readonly property color colorForeground: "#ffffff"
    readonly property color colorBackground: "#4a4a4a"
    readonly property color colorDarkened: "#383838"
    readonly property color colorHighlight: "#85c9ff"

    property bool socialShown: false
    readonly property bool hasSocial: WelcomeScreenHelper.faceBookUrl !== ""
                                      || WelcomeScreenHelper.twitterUrl !== ""
                                      || WelcomeScreenHelper.googlePlusUrl !== ""
                                      || WelcomeScreenHelper.linkedInUrl !== ""

    implicitWidth: 1280
    implicitHeight: 800
    color: colorBackground

    function request(action, pathOrUrl) {
        WelcomeScreenHelper.actionRequested(action, pathOrUrl === undefined ? "" : pathOrUrl)
    }

    // Tutorials find items by these names through the main window.
    function register(obj, name) {
        if (typeof obj !== "object" || obj === null || typeof name !== "string" || name === "")
            return
        var map = WelcomeScreenHelper.objectsByName
        map[name] = obj
        WelcomeScreenHelper.objectsByName = map
    }
    // An item going away takes its name along, so no lookup finds it dead.
    function unregister(obj, name) {
        var map = WelcomeScreenHelper.objectsByName
        if (map[name] !== obj)
            return
        delete map[name]
        WelcomeScreenHelper.objectsByName = map
    }
    function templateName(title) {
        return "template_" + title.replace(/\s+/g, "_").toLowerCase()
    }
    function updateLabel() {
        var helper = WelcomeScreenHelper
        var progress = Math.round(helper.downloadProgress)
        if (helper.downloadFailed)
            return "Download has failed.\n(click to retry)"
        if (helper.updateDownloading)
            return "Update available\n(downloading " + progress + "%)"
        if (helper.updateInstallable)
            return "Update downloaded\n(click to install)"
        if (helper.newVersionDownloading)
            return "New version available\n(downloading " + progress + "%)"
        if (helper.newVersionInstallable)
            return "New version downloaded\n(click to install)"
        if (helper.downloadRetrying)
            return "Retrying download..."
        return ""
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
        onPressed: mouse.accepted = true
        onReleased: mouse.accepted = true
        cursorShape: !dropArea.containsDrag ? Qt.ArrowCursor
                     : dropArea.acceptablePath !== "" ? Qt.DragMoveCursor : Qt.ForbiddenCursor
    }

    DropArea {
        id: dropArea
        property string acceptablePath: ""
        anchors.fill: parent
        onEntered: {
            var urls = []
            for (var i = 0; i < drag.urls.length; ++i)
                urls.push(drag.urls[i].toString())
            acceptablePath = WelcomeScreenHelper.firstAcceptableFilePath(urls)
        }
        onExited: acceptablePath = ""
        onDropped: {
            if (acceptablePath !== "")
                root.request(WelcomeScreen.OpenFile, acceptablePath)
            acceptablePath = ""
            drop.accept()
        }
    }

    // Header
    Rectangle {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        height: 60
        color: "black"

        Rectangle {
            anchors.fill: parent
            opacity: 0.85
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#39729d" }
                GradientStop { position: 1.0; color: "#4783b0" }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 2
            color: "white"
        }
        Image {
            id: logo
            source: "images/icon.svg"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 10
            anchors.bottomMargin: 12
            width: height
            sourceSize: Qt.size(width, height)
        }
        Text {
            anchors.left: logo.right
            anchors.leftMargin: root.spacingNormal
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Welcome to Quillbench")
            font.pixelSize: root.fontSizeBig
            color: root.colorForeground
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: root.spacingNormal
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            ItalicSeparator {
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                visible: updateButton.visible
            }
            ClickableIconLabel {
                id: updateButton
                objectName: "updateButton"
                readonly property bool installable: WelcomeScreenHelper.updateInstallable
                                                    || WelcomeScreenHelper.newVersionInstallable
                anchors.verticalCenter: parent.verticalCenter
                icon: "images/download.svg"
                padding: 10
                text: root.updateLabel()
                visible: text !== ""
                hoverEnabled: installable
                underlineOnHover: installable
                onClicked: {
                    if (WelcomeScreenHelper.downloadFailed)
                        root.request(WelcomeScreen.RestartDownload)
                    else if (WelcomeScreenHelper.updateInstallable)
                        root.request(WelcomeScreen.InstallUpdate)
                    else if (WelcomeScreenHelper.newVersionInstallable)
                        root.request(WelcomeScreen.InstallNewVersion)
                }
            }
            ItalicSeparator {
                height: 36
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    anchors.right: parent.right
                    text: qsTr("Version")
                    font.pixelSize: root.fontSizeSmall
                    color: root.colorForeground
                }
                Text {
                    objectName: "versionText"
                    anchors.right: parent.right
                    text: WelcomeScreenHelper.currentVersion + "  "
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: root.fontSizeNormal
                    color: root.colorForeground
                }
            }
            ItalicSeparator {
                height: 36
                anchors.verticalCenter: parent.verticalCenter
            }
            ClickableIconLabel {
                objectName: "hideButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Hide")
                font.pixelSize: root.fontSizeBig
                onClicked: root.request(WelcomeScreen.HideWelcomeScreen)
            }
        }
    }

    // Work area: three scrolling columns.
    Item {
        id: workArea
        anchors.top: header.bottom
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right

        Flickable {
            id: leftColumn
            x: 0
            width: Math.round(workArea.width * 0.25)
            height: parent.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentHeight: leftContent.height + 2 * root.spacingBig

            Column {
                id: leftContent
                x: root.spacingBig
                y: root.spacingBig
                width: leftColumn.width - 2 * root.spacingBig
                spacing: root.spacingNormal

                Text {
                    text: qsTr("Create")
                    font.pixelSize: root.fontSizeBig
                    font.capitalization: Font.SmallCaps
                    color: root.colorForeground
                }
                IconTextButton {
                    objectName: "emptyFlowButton"
                    width: parent.width
                    text: qsTr("Empty flow")
                    icon: "images/new-file.svg"
                    onClicked: root.request(WelcomeScreen.NewFile)
                }
                Item {
                    width: 1
                    height: root.spacingNormal
                }
                Text {
                    text: qsTr("Project templates")
                    font.pixelSize: root.fontSizeNormal
                    font.capitalization: Font.SmallCaps
                    color: root.colorForeground
                }
                Column {
                    id: layoutTemplates
                    objectName: "layoutTemplates"
                    width: parent.width
                    Component.onCompleted: root.register(layoutTemplates, "layoutTemplates")
                    Component.onDestruction: root.unregister(layoutTemplates, "layoutTemplates")

                    Repeater {
                        model: WelcomeScreenHelper.templatesList
                        ListItem {
                            id: templateEntry
                            objectName: root.templateName(modelData.title)
                            width: layoutTemplates.width
                            icon: "images/circuit.svg"
                            text: modelData.title
                            textColor: root.colorHighlight
                            onClicked: root.request(WelcomeScreen.ImportFile, modelData.filePath)
                            Component.onCompleted: root.register(templateEntry, objectName)
                            Component.onDestruction: root.unregister(templateEntry, objectName)
                        }
                    }
                }
            }
        }
        ScrollIndicator {
            flickable: leftColumn
        }
        Rectangle {
            x: leftColumn.width
            width: 1
            height: parent.height
            color: root.colorSeparators
            opacity: 0.5
        }

        Flickable {
            id: middleColumn
            x: leftColumn.width + 1
            width: rightColumn.x - 1 - x
            height: parent.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentHeight: middleContent.height + 2 * root.spacingBig

            Column {
                id: middleContent
                x: root.spacingBig
                y: root.spacingBig
                width: middleColumn.width - 2 * root.spacingBig
                spacing: root.spacingNormal

                Text {
                    text: qsTr("Open")
                    font.pixelSize: root.fontSizeBig
                    font.capitalization: Font.SmallCaps
                    color: root.colorForeground
                }
                IconTextButton {
                    objectName: "browseButton"
                    width: parent.width
                    text: qsTr("Browse...")
                    icon: "images/open.svg"
                    onClicked: {
                        var path = WelcomeScreenHelper.browserFileToOpen()
                        if (path !== "")
                            root.request(WelcomeScreen.OpenFile, path)
                    }
                }
                Item {
                    width: 1
                    height: root.spacingNormal
                }
                Text {
                    text: qsTr("Recent files")
                    font.pixelSize: root.fontSizeNormal
                    font.capitalization: Font.SmallCaps
                    color: root.colorForeground
                }
                Column {
                    id: recentFiles
                    width: parent.width
                    Repeater {
                        model: WelcomeScreenHelper.mruList
                        ListItem {
                            objectName: "recent_" + index
                            width: recentFiles.width
                            icon: "images/routine.svg"
                            text: modelData.title
                            textColor: root.colorHighlight
                            onClicked: root.request(WelcomeScreen.OpenFile, modelData.filePath)
                            onEntered: tooltipTimer.restart()
                            onExited: hideTooltip()
                            onCanceled: hideTooltip()

                            function hideTooltip() {
                                tooltipTimer.stop()
                                if (typeof MainWindowHelper !== "undefined")
                                    MainWindowHelper.hideTooltip()
                            }
                            Timer {
                                id: tooltipTimer
                                interval: 850
                                onTriggered: {
                                    if (typeof MainWindowHelper !== "undefined")
                                        MainWindowHelper.showTooltip(modelData.filePath)
                                }
                            }
                        }
                    }
                }
            }
        }
        ScrollIndicator {
            flickable: middleColumn
        }
        Rectangle {
            x: rightColumn.x - 1
            width: 1
            height: parent.height
            color: root.colorSeparators
            opacity: 0.5
        }

        Flickable {
            id: rightColumn
            x: workArea.width - width
            width: Math.round(workArea.width * 0.5)
            height: parent.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentHeight: rightContent.height + 2 * root.spacingBig

            Column {
                id: rightContent
                x: root.spacingBig
                y: root.spacingBig
                width: rightColumn.width - 2 * root.spacingBig
                spacing: root.spacingNormal
                readonly property real cellWidth: (width - spacing) / 2

                Text {
                    text: qsTr("Learn")
                    font.pixelSize: root.fontSizeBig
                    font.capitalization: Font.SmallCaps
                    color: root.colorForeground
                }
                Grid {
                    columns: 2
                    spacing: root.spacingNormal
                    IconTextButton {
                        objectName: "tutorialButton"
                        width: rightContent.cellWidth
                        text: qsTr("Interactive tutorial")
                        icon: "images/info.svg"
                        visible: WelcomeScreenHelper.getStartedTutorialUrl !== ""
                        onClicked: root.request(WelcomeScreen.StartTutorial,
                                                WelcomeScreenHelper.getStartedTutorialUrl)
                    }
                    IconTextButton {
                        id: btnHwSwReq
                        objectName: "btnHwSwReq"
                        width: rightContent.cellWidth
                        text: qsTr("Hardware quick start guide")
                        icon: "images/warning.svg"
                        onClicked: root.request(WelcomeScreen.OpenDocument,
                                                WelcomeScreenHelper.requirementsDocUrl)
                        Component.onCompleted: root.register(btnHwSwReq, "btnHwSwReq")
                        Component.onDestruction: root.unregister(btnHwSwReq, "btnHwSwReq")
                    }
                    IconTextButton {
                        objectName: "referenceDocButton"
                        width: rightContent.cellWidth
                        text: qsTr("Quillbench user documentation")
                        icon: "images/help.svg"
                        visible: WelcomeScreenHelper.referenceDocUrl !== ""
                        onClicked: root.request(WelcomeScreen.OpenDocument,
                                                WelcomeScreenHelper.referenceDocUrl)
                    }
                    IconTextButton {
                        objectName: "goFurtherButton"
                        width: rightContent.cellWidth
                        text: qsTr("Go further")
                        icon: "images/academy.svg"
                        visible: WelcomeScreenHelper.goFurtherDocUrl !== ""
                        onClicked: root.request(WelcomeScreen.OpenDocument,
                                                WelcomeScreenHelper.goFurtherDocUrl)
                    }
                }
                Item {
                    width: 1
                    height: root.spacingNormal
                }
                Text {
                    text: qsTr("Samples & Tutorials")
                    font.pixelSize: root.fontSizeNormal
                    font.capitalization: Font.SmallCaps
                    color: root.colorForeground
                }
                Grid {
                    columns: 2
                    spacing: root.spacingNormal
                    Repeater {
                        model: WelcomeScreenHelper.samplesList
                        TitleDetailsButtons {
                            objectName: "sample_" + index
                            width: rightContent.cellWidth
                            title: modelData.title
                            details: modelData.description
                            stars: modelData.level
                            onClicked: root.request(WelcomeScreen.ImportFile, modelData.filePath)
                        }
                    }
                }
            }
        }
        ScrollIndicator {
            flickable: rightColumn
        }
    }

    // Footer: links, shown only for addresses the helper holds.
    Rectangle {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        color: root.colorDarkened

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            height: 1
            color: root.colorSeparators
        }
        Row {
            anchors.left: parent.left
            anchors.leftMargin: root.spacingNormal
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.spacingSmall

            ClickableIconLabel {
                visible: root.hasSocial
                text: root.socialShown ? qsTr("Follow Us") : qsTr("Follow Us...")
                icon: "images/thumbup.svg"
                onClicked: root.socialShown = !root.socialShown
            }
            Repeater {
                model: root.socialShown
                       ? [{"text": qsTr("Facebook"), "icon": "images/facebook.svg",
                           "url": WelcomeScreenHelper.faceBookUrl},
                          {"text": qsTr("Twitter"), "icon": "images/twitter.svg",
                           "url": WelcomeScreenHelper.twitterUrl},
                          {"text": qsTr("Google+"), "icon": "images/googleplus.svg",
                           "url": WelcomeScreenHelper.googlePlusUrl},
                          {"text": qsTr("LinkedIn"), "icon": "images/linkedin.svg",
                           "url": WelcomeScreenHelper.linkedInUrl}]
                       : [{"text": qsTr("Developers forum"), "icon": "images/globe.svg",
                           "url": WelcomeScreenHelper.forumUrl},
                          {"text": "Contact support", "icon": "images/mail.svg",
                           "url": WelcomeScreenHelper.supportEmail}]
                Row {
                    visible: modelData.url !== ""
                    spacing: root.spacingSmall
                    ItalicSeparator {
                        height: 24
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    ClickableIconLabel {
                        text: modelData.text
                        icon: Qt.resolvedUrl(modelData.icon)
                        font.pixelSize: root.fontSizeSmall
                        onClicked: {
                            root.request(WelcomeScreen.OpenWebsite, modelData.url)
                            root.socialShown = false
                        }
                    }
                }
            }
        }
        MouseArea {
            visible: WelcomeScreenHelper.veltrionUrl !== ""
            anchors.right: parent.right
            anchors.rightMargin: root.spacingNormal
            anchors.verticalCenter: parent.verticalCenter
            width: makerRow.width
            height: makerRow.height
            cursorShape: Qt.PointingHandCursor
            onClicked: root.request(WelcomeScreen.OpenWebsite, WelcomeScreenHelper.veltrionUrl)
            Row {
                id: makerRow
                spacing: root.spacingSmall
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("designed by")
                    font.pixelSize: root.fontSizeSmall
                    color: root.colorForeground
                }
                Image {
                    source: "images/veltrion.svg"
                    height: 24
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: 24
                }
            }
        }
    }
}
