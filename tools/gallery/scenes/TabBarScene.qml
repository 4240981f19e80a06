import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The tab bar over a page, as the main screen lays it: 10 above the bottom edge.
Item {
    id: root

    property int selection: 0
    readonly property var shots: ["selected-0", "selected-1", "selected-2", "out-of-range"]

    function prepare(shot: string): int {
        root.selection = shot === "out-of-range" ? 7 : Number(shot.slice(-1));
        return 0;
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
            anchors.horizontalCenter: parent.horizontalCenter
            y: 700
            text: "Page " + root.selection
            font.family: Theme.fontFamily
            font.pixelSize: 48
            font.bold: true
            color: Theme.hex("#2B678C")
        }
    }

    OverlayTabView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        backdrop: page
        tabSelection: TwoWayBinding {
            target: root
            property: "selection"
        }
        tabBarItems: [
            { image: "upscale-tab-Icon", title: "Upscale" },
            { image: "history-tab-Icon", title: "History" },
            { image: "settings-tab-Icon", title: "Settings" }
        ]
    }
}
