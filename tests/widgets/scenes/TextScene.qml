import QtQuick
import QtQuick.Controls
import Brisvale.Widgets

// A text view and a text field with a placeholder colour.
Item {
    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    StandardTextView {
        objectName: "text"
        x: 20
        y: 20
        width: 300
        height: 200
        focus: true
    }

    TextField {
        objectName: "field"
        y: 300
        width: 300
        placeholderText: "Name"
        TextFieldStyle.placeHolderTextColor: "purple"
    }

    BaseSwitch {
        objectName: "switch"
        x: 50
        y: 400
    }
}
