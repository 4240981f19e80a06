import QtQuick
import Brisvale.Ui

// What the empty image area shows: the placeholder picture, pulsing without end while it is on
// screen, above "Select Image From Photos".
Item {
    id: root

    // The colour of the text; the select button makes it black.
    property color color: "black"

    implicitWidth: Math.max(picture.width, label.implicitWidth)
    implicitHeight: picture.height + Theme.defaultSpacing + Theme.defaultPadding
                    + label.implicitHeight

    AssetImage {
        id: picture

        objectName: "placeholder"
        anchors.horizontalCenter: parent.horizontalCenter
        y: (root.height - root.implicitHeight) / 2
        width: 80
        height: width / aspectRatio
        name: "image-placeholder"
        fillMode: SvgImage.PreserveAspectFit

        // A hidden page would otherwise have the window draw every frame for nothing.
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            running: root.visible

            NumberAnimation {
                to: 0.35
                duration: 600
                easing.type: Easing.InOutQuad
            }
            NumberAnimation {
                to: 1
                duration: 600
                easing.type: Easing.InOutQuad
            }
            PauseAnimation {
                duration: 400
            }
        }
    }

    Text {
        id: label

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: picture.bottom
        anchors.topMargin: Theme.defaultSpacing + Theme.defaultPadding
        text: qsTr("Select Image From Photos")
        color: root.color
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
    }
}
