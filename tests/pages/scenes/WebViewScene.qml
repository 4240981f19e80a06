import QtQuick
import Brisvale.Pages

// The web view filling a window, with the address a test sets.
Item {
    id: scene

    property string address

    WebView {
        anchors.fill: parent
        urlString: scene.address
    }
}
