pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

// The result screen filling the window, showing the pair the benchmark hands in.
Item {
    id: root

    property var pair: null

    ResultView {
        anchors.fill: parent
        imagePair: root.pair
    }
}
