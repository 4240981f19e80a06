import QtQuick
import Brisvale.Ui

// The header of the image area: a small line above the app's name, at the leading edge.
Item {
    id: root

    implicitWidth: texts.implicitWidth + 2 * Theme.defaultPadding
    implicitHeight: texts.implicitHeight + 2 * Theme.defaultPadding

    Column {
        id: texts

        x: Theme.defaultPadding
        y: Theme.defaultPadding
        spacing: Theme.defaultSpacing

        Text {
            text: qsTr("Choose an Image")
            color: "black"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
        }

        Text {
            text: qsTr("Lumvane")
            color: "black"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }
    }
}
