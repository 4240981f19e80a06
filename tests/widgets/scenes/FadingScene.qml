import QtQuick
import Brisvale.Widgets

// A blue fading view of 200 × 200 over a white page.
Item {
    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    FadingView {
        objectName: "fading"
        x: 50
        y: 50
        width: 200
        height: 200

        Rectangle {
            anchors.fill: parent
            color: "blue"
        }
    }
}
