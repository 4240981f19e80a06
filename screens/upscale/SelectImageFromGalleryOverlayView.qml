import QtQuick
import Brisvale.Ui

// What the empty image area shows: the placeholder picture above "Select Image From Photos".
// The pulse that this area asks for animates symbol pictures only; the placeholder is a picture
// of the app's own, so it stays still, and a window resting on this tab draws no frames.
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
