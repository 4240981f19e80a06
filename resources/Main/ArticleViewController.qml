import QtQuick
import Brisvale.Ui

// The article page: a title at the leading edge, the page's view below it and a close button at
// the trailing one.
ViewControllerScene {
    id: scene

    customClass: "ArticleViewController"

    Text {
        objectName: "titleLbl"
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 16
        width: parent.width - 76
        height: 28
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }

    Item {
        objectName: "webView"
        y: 60
        width: parent.width
        height: parent.height - 60
    }

    PlainButton {
        objectName: "closeBtn"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        width: 44
        height: 44
        onClicked: scene.controller.sendAction("close:", this)

        SymbolImage {
            anchors.centerIn: parent
            width: 28
            height: 28
            systemName: "xmark.square"
        }
    }
}
