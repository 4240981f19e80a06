import QtQuick
import Brisvale.Widgets

// A dashed border as the scene makes it, over a black block on a white page.
Item {
    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    Rectangle {
        x: 40
        y: 40
        width: 220
        height: 120
        color: "black"
    }

    DashedBorderView {
        x: 50
        y: 50
        width: 200
        height: 100
    }
}
