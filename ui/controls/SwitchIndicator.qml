import QtQuick
import QtQuick.Templates as T
import Brisvale.Ui

// The phone's on/off switch: a 51 × 31 track in the tint colour when on, with a white knob at the
// trailing end when on (the left in a right-to-left language).
T.Switch {
    id: control

    property color tint: Theme.cyan

    implicitWidth: 51
    implicitHeight: 31
    padding: 0
    focusPolicy: Qt.NoFocus

    indicator: Rectangle {
        width: control.width
        height: control.height
        radius: height / 2
        color: control.checked ? control.tint : Qt.rgba(120 / 255, 120 / 255, 128 / 255, 0.16)

        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }

        Rectangle {
            x: control.checked !== control.LayoutMirroring.enabled ? parent.width - width - 2 : 2
            y: 2
            width: 27
            height: 27
            radius: width / 2
            color: "white"
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.08)

            Behavior on x {
                NumberAnimation {
                    duration: 150
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
}
