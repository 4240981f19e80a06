import QtQuick
import Brisvale.Ui

// What the history tab shows while nothing is stored: a picture, an invitation and a button that
// leads to the upscale tab. Its content sits at the top; the room below it is left empty.
Item {
    id: root

    // The height that the content needs, padding included.
    readonly property real minimumHeight: column.y + column.implicitHeight + Theme.defaultSpacing
                                          + Theme.defaultPadding

    Column {
        id: column

        x: Theme.defaultPadding
        y: Theme.defaultPadding + 100
        width: root.width - 2 * Theme.defaultPadding
        spacing: 24

        AssetImage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, height * aspectRatio)
            height: 140
            name: "undraw-empty"
            fillMode: SvgImage.PreserveAspectFit
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No images yet!")
            color: Theme.primary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }

        Text {
            x: Theme.defaultPadding
            width: parent.width - 2 * Theme.defaultPadding
            text: qsTr("Let's bring your photos to life with improved details and clarity!")
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.primary
            font.family: Theme.fontFamily
            font.pixelSize: 16
        }

        PlainButton {
            objectName: "upscaleFirstImageButton"
            anchors.horizontalCenter: parent.horizontalCenter
            contentItem: Text {
                padding: Theme.defaultPadding
                text: qsTr("Upscale first image")
                color: Theme.hex("#A61F1F")
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
            background: RoundedShape {
                radius: 16
                color: Theme.systemBackground
            }
            onClicked: {
                Haptics.selectionChanged();
                AppData.tabSelection = 0;
            }
        }
    }
}
