import QtQuick
import Brisvale.Ui

// The web-page host: the page's view with the close icon and button over its top right corner.
ViewControllerScene {
    id: scene

    customClass: "PreferencesViewController"

    Item {
        objectName: "webV"
        anchors.fill: parent
    }

    SymbolImage {
        objectName: "closeImg"
        x: parent.width - width - 16
        y: 16
        width: 28
        height: 28
        systemName: "xmark.square"
    }

    PlainButton {
        objectName: "closeBtn"
        x: parent.width - width - 8
        y: 8
        width: 44
        height: 44
        onClicked: scene.controller.sendAction("close:", this)
    }
}
