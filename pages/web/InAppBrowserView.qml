pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui
import Brisvale.Pages

// The in-app browser's view: a bar with "Done" and the shown page's address over the page.
ViewControllerScene {
    id: scene

    required property url address

    customClass: "InAppBrowserController"
    backgroundColor: "#ffffff"

    Rectangle {
        id: bar
        width: parent.width
        height: 52
        color: "#f2f2f7"

        PlainButton {
            objectName: "doneButton"
            // At the leading edge.
            anchors.left: parent.left
            anchors.leftMargin: 8
            height: parent.height
            leftPadding: 8
            rightPadding: 8
            onClicked: scene.controller.sendAction("done:", this)

            contentItem: Text {
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Done")
                color: "#007aff"
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
        }

        Text {
            objectName: "addressLabel"
            anchors.centerIn: parent
            width: parent.width - 160
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            text: String(page.url)
            color: "#000000"
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }

    PageView {
        id: page
        objectName: "pageView"
        anchors.top: bar.bottom
        width: parent.width
        height: parent.height - bar.height
        url: scene.address
    }
}
