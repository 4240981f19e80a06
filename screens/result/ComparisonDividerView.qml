import QtQuick
import Qt5Compat.GraphicalEffects
import Brisvale.Ui

// The divider of the result screen's comparison area, as high as the area: a white line down to
// the handle, the handle, and a 20-point line below it to the bottom edge, with a soft shadow.
Item {
    id: root

    property real handleSide: 30
    readonly property real lineWidth: 4
    readonly property real lowerLineLength: 20

    width: handleSide
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: DropShadow {
        radius: 4
        samples: 9
        color: Qt.rgba(0, 0, 0, 0.33)
        transparentBorder: true
    }

    Rectangle {
        x: (root.width - width) / 2
        width: root.lineWidth
        height: Math.max(root.height - root.handleSide - root.lowerLineLength, 0)
        color: "white"
    }

    SymbolImage {
        objectName: "handle"
        y: root.height - root.lowerLineLength - root.handleSide
        width: root.handleSide
        height: root.handleSide
        systemName: "circle.circle.fill"
        color: "white"
    }

    Rectangle {
        x: (root.width - width) / 2
        y: root.height - root.lowerLineLength
        width: root.lineWidth
        height: root.lowerLineLength
        color: "white"
    }
}
