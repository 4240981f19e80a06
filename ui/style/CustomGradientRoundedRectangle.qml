import QtQuick
import Brisvale.Ui

// A rounded rectangle with continuous corners in the app's gradient: "#54F5FF" at the top to
// "#60FFC6" at the bottom, under an even 20 % white wash. It fills the space it is given.
Item {
    id: root

    property real cornerRadius: 0

    RoundedShape {
        anchors.fill: parent
        radius: root.cornerRadius
        topColor: Theme.hex("#54F5FF")
        bottomColor: Theme.hex("#60FFC6")
    }

    RoundedShape {
        anchors.fill: parent
        radius: root.cornerRadius
        color: Qt.rgba(1, 1, 1, 0.2)
    }
}
