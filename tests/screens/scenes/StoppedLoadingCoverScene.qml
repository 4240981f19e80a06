pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

// The loading cover filling the window, standing still until a test sets its time.
Item {
    ImageLoadingView {
        objectName: "cover"
        anchors.fill: parent
        running: false
    }
}
