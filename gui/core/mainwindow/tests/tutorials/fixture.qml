import QtQuick 2.1
import "qrc:///Bench/components"

// Steps over the test window: a usable one on "usableButton", one on
// "blockedButton" that lets no click through, one that moves on by itself,
// one placed beside "sideButton" and a last one.
TutorialBase {
    TutorialStep {
        highlightedWidget: "usableButton"
        usable: true
        message: "Press the button"
        button: "Next"
    }
    TutorialStep {
        highlightedWidget: "blockedButton"
        message: "Look at this button"
        button: "Next"
    }
    TutorialStep {
        delay: 20
        message: "Moving on by itself"
    }
    TutorialStep {
        highlightedWidget: "sideButton"
        bubbleSmartPosition: true
        message: "Beside the button"
        button: "Next"
    }
    TutorialStep {
        highlightedWidget: "nothingOfThatName"
        bubbleSmartPosition: true
        message: "Nowhere to go"
        button: "Next"
    }
    TutorialStep {
        message: "Last step"
        button: "Done"
    }
}
