import QtQuick
import Brisvale.Widgets

// One view of each class with the layer's rounding, named after its class, on a white page;
// the test gives each its size.
Item {
    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    BaseButton {
        objectName: "BaseButton"
    }
    StandardButton {
        objectName: "StandardButton"
    }
    BaseImageView {
        objectName: "BaseImageView"
    }
    StandardImageView {
        objectName: "StandardImageView"
    }
    StandardLabel {
        objectName: "StandardLabel"
    }
    StandardTableView {
        objectName: "StandardTableView"
    }
    RadioButton {
        objectName: "RadioButton"
    }
    StandardView {
        objectName: "StandardView"
    }

    // Its rounding written before its size.
    StandardButton {
        objectName: "roundedInTheScene"
        roundCorners: true
        width: 100
        height: 40
    }
}
