import QtQuick
import Brisvale.Ui

// One item of the tab bar: the icon above its caption, in the accent colour when selected and
// grey otherwise.
Item {
    id: root

    required property bool isSelected
    // Asset name of the icon, drawn at its own size in the item's colour.
    required property string image
    // Shown as it is, not translated.
    required property string title

    readonly property color foreground: Theme.hex(isSelected ? "#2B678C" : "#616161")

    implicitWidth: Math.max(icon.implicitWidth, caption.implicitWidth)
    implicitHeight: icon.implicitHeight + 10 + caption.implicitHeight

    AssetImage {
        id: icon

        anchors.horizontalCenter: parent.horizontalCenter
        y: (root.height - root.implicitHeight) / 2
        width: implicitWidth
        height: implicitHeight
        name: root.image
        color: root.foreground
    }

    Text {
        id: caption

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: icon.bottom
        anchors.topMargin: 10
        text: root.title
        color: root.foreground
        font.family: Theme.fontFamily
        font.pixelSize: Theme.captionFontSize
    }
}
