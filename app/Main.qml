pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

Window {
    width: 390
    height: 844
    visible: true
    title: Qt.application.displayName

    // The storyboard's initial view controller: the main screen. Building it reads the app state
    // for the first time, which makes it, after the launch sequence has run. The UI language
    // switcher puts a new one in its place.
    RootViewHost {
        anchors.fill: parent
    }
}
