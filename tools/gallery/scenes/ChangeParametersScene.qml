import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The scale picker in its sheet, over a page, with the switch off and on.
Item {
    id: root

    property bool shown: false
    readonly property var shots: ["hd-off", "hd-on-x4", "hd-on-x10"]

    function prepare(shot: string): int {
        root.shown = false;
        gallery.setHDScale(shot === "hd-off" ? "2" : shot.slice(7));
        root.shown = true;
        return 700;
    }

    width: 390
    height: 844

    Item {
        id: page

        anchors.fill: parent

        BackgroundImageView {
            anchors.fill: parent
        }

        Text {
            anchors.centerIn: parent
            text: "The upscale tab"
            font.family: Theme.fontFamily
            font.pixelSize: 28
            font.bold: true
            color: Theme.hex("#2B678C")
        }
    }

    Sheet {
        presentationBackground: "transparent"
        isPresented: TwoWayBinding {
            target: root
            property: "shown"
        }
        content: Component {
            ChangeParametersView {
                backdrop: page
            }
        }
    }
}
