pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The tab bar as the main screen lays it, 10 above the bottom, over a black page so that the
// bar's frosted shape stands out.
Item {
    id: page

    property int selection: 0

    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: "black"
    }

    OverlayTabView {
        objectName: "tabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        backdrop: backdrop
        tabSelection: TwoWayBinding {
            target: page
            property: "selection"
        }
        tabBarItems: [
            { image: "upscale-tab-Icon", title: "Upscale" },
            { image: "history-tab-Icon", title: "History" },
            { image: "settings-tab-Icon", title: "Settings" }
        ]
    }
}
