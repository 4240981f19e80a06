import QtQuick
import Brisvale.Widgets

// A radio button of 24 with border 2 over a white page that counts the taps reaching it.
Item {
    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    MouseArea {
        id: below

        property int taps: 0

        objectName: "below"
        anchors.fill: parent
        onClicked: below.taps += 1
    }

    RadioButton {
        objectName: "radio"
        x: 50
        y: 50
        width: 24
        height: 24
        borderWidth: 2
        cornerRadius: 12
    }
}
