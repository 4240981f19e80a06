import QtQuick
import Qt5Compat.GraphicalEffects
import Brisvale.Ui

// Colours its content with the app's gradient: the content's shape filled from "#54F5FF" at the
// top to "#60FFC6" at the bottom, under an even 20 % white wash. The content itself is only
// the shape; its own colours do not show. Needs the GL scene graph.
Item {
    id: root

    // Kept for callers that give one; the gradient form does not round anything.
    property real cornerRadius: 0
    // The content whose shape is coloured.
    default property alias content: shape.data

    implicitWidth: shape.childrenRect.width
    implicitHeight: shape.childrenRect.height

    Item {
        id: shape

        anchors.fill: parent
        visible: false
    }

    LinearGradient {
        anchors.fill: parent
        source: shape
        start: Qt.point(0, 0)
        end: Qt.point(0, height)
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.hex("#54F5FF")
            }
            GradientStop {
                position: 1
                color: Theme.hex("#60FFC6")
            }
        }
    }

    LinearGradient {
        anchors.fill: parent
        source: shape
        start: Qt.point(0, 0)
        end: Qt.point(0, height)
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(1, 1, 1, 0.2)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(1, 1, 1, 0.2)
            }
        }
    }
}
