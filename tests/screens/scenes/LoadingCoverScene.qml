pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

// The loading cover filling the window, running on its own.
Item {
    ImageLoadingView {
        objectName: "cover"
        anchors.fill: parent
    }
}
