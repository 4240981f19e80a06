pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Pages
import Brisvale.Ui

// A remote page under a navigation bar with its title in the middle and "Done" at the trailing
// end, so that the sheet can be closed by a click as well as by dragging it away.
Item {
    id: root

    required property string title
    required property string urlString

    signal doneTapped

    Rectangle {
        id: bar

        objectName: "navigationBar"
        width: root.width
        height: 52
        color: root.palette.window

        Text {
            objectName: "navigationTitle"
            anchors.centerIn: parent
            text: root.title
            color: root.palette.windowText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }

        PlainButton {
            objectName: "doneButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.defaultPadding
            height: parent.height
            onClicked: root.doneTapped()

            contentItem: Text {
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Done")
                color: Theme.systemBlue
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.separator
        }
    }

    WebView {
        objectName: "pageWebView"
        anchors.top: bar.bottom
        width: root.width
        height: root.height - bar.height
        urlString: root.urlString
    }
}
