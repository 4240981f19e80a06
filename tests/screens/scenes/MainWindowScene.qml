import QtQuick
import Brisvale.Ui

// The window's root as the app has it: the storyboard's initial view controller, which hosts
// the main screen.
Item {
    RootViewHost {
        objectName: "rootViewHost"
        anchors.fill: parent
    }
}
