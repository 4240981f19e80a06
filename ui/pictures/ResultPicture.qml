pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// A picture that the screens hold in memory, filling the item and cropped by it, never
// letterboxed, with rounded corners when given a radius. It asks for no more pixels than it
// covers, and nothing before it has a size, so a tenfold result never becomes a texture of its
// full size.
Item {
    id: root

    // An address from the screen picture provider; empty shows nothing.
    property url source
    // Continuous corners; 0 leaves them square.
    property real cornerRadius: 0

    Image {
        objectName: "image"
        anchors.fill: parent
        clip: true
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        sourceSize.width: root.width
        sourceSize.height: root.height
        source: root.width > 0 && root.height > 0 ? root.source : ""
        layer.enabled: root.cornerRadius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: AlphaMask {
            maskSource: shape
        }
    }

    RoundedShape {
        id: outline

        anchors.fill: parent
        radius: root.cornerRadius
        color: "black"
        visible: false
    }

    ShaderEffectSource {
        id: shape

        anchors.fill: parent
        sourceItem: outline
        visible: false
    }
}
