pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

// The upscale tab filling the window.
Item {
    UpscaleTab {
        anchors.fill: parent
    }
}
