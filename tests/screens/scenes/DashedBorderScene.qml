pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// One dashed border, 300 × 200 at (40, 60).
Item {
    DashedBorderRectangleView {
        objectName: "border"
        x: 40
        y: 60
        width: 300
        height: 200
    }
}
