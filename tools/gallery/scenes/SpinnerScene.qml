import QtQuick
import Brisvale.Ui

// The spinner over a page: clear, so the page shows; matching the page's background, so it hides
// it; and in a colour of its own.
Item {
    id: root

    readonly property var shots: ["clear", "matching-background", "coloured"]

    function prepare(shot: string): int {
        gallery.showSpinner(page, "white", shot === "matching-background",
                            shot === "coloured" ? Theme.hex("#2B678C") : "transparent");
        return 300;
    }

    width: 390
    height: 844

    Item {
        id: page

        anchors.fill: parent

        Text {
            x: 16
            y: 60
            width: parent.width - 32
            text: "Languages"
            font.family: Theme.fontFamily
            font.pixelSize: 34
            font.bold: true
        }

        Column {
            x: 16
            y: 130
            spacing: 12

            Repeater {
                model: ["English", "Deutsch", "Français", "Español", "Italiano"]

                Text {
                    required property string modelData

                    text: modelData
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                }
            }
        }
    }
}
