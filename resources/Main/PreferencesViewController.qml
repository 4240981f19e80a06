import QtQuick
import Brisvale.Ui

// The web-page host: the page's view with the close icon and button over its top trailing corner
// (the top left in a right-to-left language).
ViewControllerScene {
    id: scene

    customClass: "PreferencesViewController"

    Item {
        objectName: "webV"
        anchors.fill: parent
    }

    SymbolImage {
        objectName: "closeImg"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 16
        width: 28
        height: 28
        systemName: "xmark.square"
    }

    PlainButton {
        objectName: "closeBtn"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        width: 44
        height: 44
        onClicked: scene.controller.sendAction("close:", this)
    }
}
