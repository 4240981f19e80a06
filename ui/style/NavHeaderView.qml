import QtQuick
import QtQuick.Layouts
import Brisvale.Ui

// The header row of a presented screen: an optional close button at the leading edge and the
// title in the middle, nudged 18 towards the leading edge (the left, or the right in a
// right-to-left language).
Item {
    id: root

    // Shown as it is, not translated.
    required property string title
    required property bool showDismissButton

    // The close button's action: closes the presentation that shows the header.
    function dismiss(): void {
        Console.print("dismiss");
        Presentation.dismiss();
    }

    implicitWidth: row.implicitWidth + 2 * Theme.defaultPadding
    implicitHeight: row.implicitHeight + 2 * Theme.defaultPadding

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: Theme.defaultPadding
        spacing: Theme.defaultSpacing

        PlainButton {
            objectName: "dismissButton"
            visible: root.showDismissButton
            Layout.leftMargin: Theme.defaultPadding
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            contentItem: SymbolImage {
                systemName: "xmark.square"
                color: Theme.primary
            }
            onClicked: root.dismiss()
        }

        Item {
            Layout.fillWidth: true
        }

        Text {
            objectName: "title"
            text: root.title
            color: Theme.primary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
            transform: Translate {
                x: root.LayoutMirroring.enabled ? 18 : -18
            }
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
