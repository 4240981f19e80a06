pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

Window {
    width: 390
    height: 844
    // The screens are laid out for a phone; narrower or lower than the smallest phone they
    // would overlap their own pieces.
    minimumWidth: 320
    minimumHeight: 568
    visible: true
    title: Qt.application.displayName

    // The storyboard's initial view controller: the main screen. Building it reads the app state
    // for the first time, which makes it, after the launch sequence has run. The UI language
    // switcher puts a new one in its place.
    RootViewHost {
        anchors.fill: parent
        // Right-to-left languages mirror the whole screen.
        LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
    }
}
