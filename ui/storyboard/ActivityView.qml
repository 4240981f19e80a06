pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// The share sheet's view: the text to share above what can be done with it, in the desktop's
// light or dark appearance. Mail is an app of the row, as on the phone; Copy is an action of the
// list below it.
ViewControllerScene {
    id: scene

    required property string text

    customClass: "ActivityViewController"
    backgroundColor: scene.palette.window

    Text {
        id: preview

        objectName: "sharedText"
        // From the leading edge to "Cancel" at the trailing one.
        anchors.left: parent.left
        anchors.leftMargin: Theme.defaultPadding
        anchors.right: cancelButton.left
        anchors.rightMargin: Theme.defaultSpacing
        y: Theme.defaultPadding
        horizontalAlignment: Text.AlignLeft
        text: scene.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
        color: scene.palette.windowText
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    PlainButton {
        id: cancelButton

        objectName: "cancelButton"
        anchors.right: parent.right
        anchors.rightMargin: Theme.defaultPadding
        y: Theme.defaultPadding
        onClicked: scene.controller.sendAction("cancel:", this)

        contentItem: Text {
            text: qsTr("Cancel")
            color: Theme.systemBlue
            font.family: Theme.fontFamily
            font.pixelSize: 17
        }
    }

    Rectangle {
        id: separator

        y: Math.max(preview.y + preview.height, cancelButton.y + cancelButton.height)
           + Theme.defaultPadding
        width: scene.width
        height: 1
        color: Theme.separator
    }

    PlainButton {
        id: mailButton

        objectName: "mailButton"
        anchors.left: parent.left
        anchors.leftMargin: Theme.defaultPadding
        y: separator.y + separator.height + Theme.defaultPadding
        onClicked: scene.controller.sendAction("mail:", this)

        contentItem: Column {
            spacing: 6

            Rectangle {
                width: 60
                height: 60
                radius: 14
                color: Theme.systemBlue

                SymbolImage {
                    anchors.centerIn: parent
                    width: 30
                    height: 30
                    systemName: "envelope"
                    color: "white"
                }
            }

            Text {
                width: 60
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Mail")
                color: scene.palette.windowText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    PlainButton {
        objectName: "copyButton"
        x: Theme.defaultPadding
        y: mailButton.y + mailButton.height + 2 * Theme.defaultPadding
        width: scene.width - 2 * Theme.defaultPadding
        height: 52
        onClicked: scene.controller.sendAction("copy:", this)

        contentItem: Item {
            RoundedShape {
                anchors.fill: parent
                radius: 12
                color: scene.palette.base
            }

            Text {
                anchors.left: parent.left
                anchors.leftMargin: Theme.defaultPadding
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Copy")
                color: scene.palette.windowText
                font.family: Theme.fontFamily
                font.pixelSize: 17
            }

            SymbolImage {
                anchors.right: parent.right
                anchors.rightMargin: Theme.defaultPadding
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                systemName: "doc.on.doc"
                color: scene.palette.windowText
            }
        }
    }
}
