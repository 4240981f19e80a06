import QtQuick
import Brisvale.Ui

// Stands in for the settings tab until it is built: its background and its title.
Item {
    id: root

    BackgroundImageView {
        id: background

        anchors.fill: parent
    }

    BlurView {
        anchors.fill: parent
        style: BlurMaterials.SystemThickMaterial
        backdrop: background
    }

    Text {
        objectName: "settingsTitle"
        y: Theme.defaultPadding
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Settings")
        color: Theme.primary
        font.family: Theme.fontFamily
        font.pixelSize: 22
        font.bold: true
    }
}
