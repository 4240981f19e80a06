pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

// The main screen filling the window.
Item {
    ContentView {
        anchors.fill: parent
    }
}
