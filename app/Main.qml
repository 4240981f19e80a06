pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

Window {
    width: 390
    height: 844
    visible: true
    title: Qt.application.displayName

    // Building the main screen reads the app state for the first time, which makes it, after
    // the launch sequence has run.
    ContentView {
        anchors.fill: parent
    }
}
