pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// One row of the settings list: an SF Symbol and a title across the whole width. A tap gives the
// selection haptic and then asks for the row's action; a disabled row is drawn in the secondary
// colour and takes no taps.
PlainButton {
    id: root

    required property string image
    // Shown as it is, not translated.
    required property string title
    required property bool isDisabled

    readonly property color foreground: isDisabled ? Theme.secondaryLabel : Theme.primary

    signal actionRequested

    implicitHeight: Math.max(icon.height, caption.implicitHeight) + 2 * Theme.defaultPadding
    enabled: !isDisabled
    // The secondary colour says "disabled" already.
    opacity: down ? 0.3 : 1
    onClicked: {
        Haptics.selectionChanged();
        root.actionRequested();
    }

    SymbolImage {
        id: icon

        objectName: "rowIcon"
        // The default padding, and the same once more on the leading edge.
        anchors.left: parent.left
        anchors.leftMargin: 2 * Theme.defaultPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: width / Math.max(aspectRatio, 0.01)
        systemName: root.image
        color: root.foreground
    }

    Text {
        id: caption

        objectName: "rowTitle"
        // 8 of the icon's own trailing padding, then the row's spacing.
        anchors.left: icon.right
        anchors.leftMargin: 8 + Theme.defaultSpacing
        anchors.right: parent.right
        anchors.rightMargin: Theme.defaultPadding
        anchors.verticalCenter: parent.verticalCenter
        // Set, so that a right-to-left language mirrors it to the leading edge also for a title
        // in Latin letters.
        horizontalAlignment: Text.AlignLeft
        text: root.title
        textFormat: Text.PlainText
        color: root.foreground
        font.family: Theme.fontFamily
        font.pixelSize: 20
    }
}
