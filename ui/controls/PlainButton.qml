import QtQuick
import QtQuick.Templates as T

// A button in the phone's default style: its label as it is, dimmed while pressed.
T.AbstractButton {
    id: control

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    padding: 0
    focusPolicy: Qt.NoFocus
    opacity: !enabled ? 0.4 : (down ? 0.3 : 1)
}
