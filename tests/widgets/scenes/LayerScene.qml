import QtQuick
import Brisvale.Widgets

// A view with every layer property set, over a white page, with a green band as its content.
Item {
    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    StandardView {
        x: 50
        y: 50
        width: 100
        height: 100
        backgroundColor: "red"
        cornerRadius: 20
        borderWidth: 4
        borderColor: "blue"
        shadowColor: "black"
        shadowOpacity: 1
        shadowRadius: 6
        shadowOffset: Qt.size(0, 16)

        Rectangle {
            y: 40
            width: 100
            height: 20
            color: "lime"
        }
    }
}
