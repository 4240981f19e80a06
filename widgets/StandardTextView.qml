pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// A text view with a placeholder: a label in the view's font at its top left, as wide as the
// view, shown while the view holds no text. `placeholder` reads undefined until one was written.
TextEdit {
    id: root

    property var placeholder
    // The placeholder's colour; light grey while none.
    property var placeholderColor

    readonly property bool placeholderShown: placeholderLabel.visible

    padding: 0
    wrapMode: TextEdit.Wrap
    font.family: Theme.fontFamily
    font.pixelSize: 17

    Text {
        id: placeholderLabel

        objectName: "placeholderLabel"
        x: 0
        y: 0
        width: root.width
        visible: root.placeholder !== undefined && root.length === 0
        text: root.placeholder ?? ""
        font: root.font
        color: root.placeholderColor ?? Qt.rgba(2 / 3, 2 / 3, 2 / 3, 1)
        wrapMode: Text.Wrap
    }
}
