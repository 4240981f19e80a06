import QtQuick
import Brisvale.Ui

// The header of the image area: a small line above the app's name, at the leading edge.
Item {
    id: root

    implicitWidth: texts.implicitWidth + 2 * Theme.defaultPadding
    implicitHeight: texts.implicitHeight + 2 * Theme.defaultPadding

    Column {
        id: texts

        objectName: "headerTexts"
        // Left anchors, unlike x, follow a right-to-left language to the right.
        anchors.left: parent.left
        anchors.leftMargin: Theme.defaultPadding
        y: Theme.defaultPadding
        spacing: Theme.defaultSpacing

        Text {
            objectName: "headerLine"
            anchors.left: parent.left
            text: qsTr("Choose an Image")
            color: "black"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
        }

        Text {
            objectName: "headerTitle"
            anchors.left: parent.left
            text: qsTr("Lumvane")
            color: "black"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }
    }
}
