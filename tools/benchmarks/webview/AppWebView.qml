import QtQuick
import Brisvale.Pages

// The app's web view, made only when it is asked to show a page, as a sheet makes it.
Item {
    id: scene

    property string address

    Loader {
        anchors.fill: parent
        active: scene.address !== ""
        sourceComponent: WebView {
            urlString: scene.address
        }
    }
}
