pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

// The history tab filling the window.
Item {
    HistoryTab {
        objectName: "historyTab"
        anchors.fill: parent
    }
}
