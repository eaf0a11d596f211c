import QtQuick 2.1
import "qrc:///Bench/components"

// A first tour of the main window.
TutorialBase {
    TutorialStep {
        message: qsTr("Welcome to Quillbench!\nThis short tour shows where things are.")
        button: qsTr("Start the tour")
    }
    TutorialStep {
        highlightedWidget: "PoolDock"
        bubbleSmartPosition: true
        // The tour is of the main window: the welcome page would cover the
        // docks it shows.
        onExecuted: MainWindowHelper.hideWelcomeScreen()
        message: qsTr("The blocks of the loaded plug-ins are listed here. Drag one onto the flow to add it.")
        button: qsTr("Next")
    }
    TutorialStep {
        highlightedWidget: "centralView"
        bubblePositionRatioY: 0.1
        message: qsTr("This is the flow. Link an output pin to an input pin to pass data between blocks.")
        button: qsTr("Next")
    }
    TutorialStep {
        highlightedWidget: "PropertyDock"
        bubbleSmartPosition: true
        message: qsTr("The properties of the selected element are edited here.")
        button: qsTr("Next")
    }
    TutorialStep {
        highlightedWidget: "actionStartStop"
        bubbleSmartPosition: true
        message: qsTr("Start and stop the flow with this button.")
        button: qsTr("Next")
    }
    TutorialStep {
        highlightedWidget: "actionSaveProject"
        bubbleSmartPosition: true
        message: qsTr("Save the project when you are done. Close this bubble or press Escape to leave the tour.")
    }
}
