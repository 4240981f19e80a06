import QtQuick
import Brisvale.Widgets

// A dashed line as made, over a white page; the test gives it its size.
Item {
    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    DashedLineView {
        objectName: "line"
        x: 50
        y: 50
    }
}
