import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The storyboard's initial view controller: it hosts the main screen.
ViewControllerScene {
    ContentView {
        anchors.fill: parent
    }
}
