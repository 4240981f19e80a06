pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// The phone's indeterminate progress view: eight grey spokes, the brightest one stepping round
// once a second.
Item {
    id: root

    property bool running: true
    property color color: Theme.hex("#8E8E93")
    // The spoke that is brightest now, 0 to 7.
    property int step

    implicitWidth: 20
    implicitHeight: 20

    // Only while it can be seen: an indicator taken out of its window, as a spinner that was
    // hidden is, would otherwise wake the app at every frame for nothing.
    NumberAnimation on step {
        objectName: "turning"
        running: root.running && root.visible && root.Window.window !== null
        from: 0
        to: 8
        duration: 1000
        loops: Animation.Infinite
    }

    Repeater {
        model: 8

        Rectangle {
            id: spoke

            required property int index

            x: (root.width - width) / 2
            y: 0
            width: 2.5
            height: root.height * 0.3
            radius: width / 2
            color: root.color
            opacity: 1 - ((root.step - spoke.index + 8) % 8) * 0.1
            transform: Rotation {
                origin.x: 1.25
                origin.y: root.height / 2
                angle: spoke.index * 45
            }
        }
    }
}
