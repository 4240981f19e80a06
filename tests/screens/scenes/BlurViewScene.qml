pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// A blur over a backdrop that is black on its left half and white on its right.
Item {
    Item {
        id: halves
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            color: "white"
        }
        Rectangle {
            width: parent.width / 2
            height: parent.height
            color: "black"
        }
    }

    BlurView {
        objectName: "blur"
        x: 45
        y: 100
        width: 300
        height: 200
        style: BlurMaterials.SystemUltraThinMaterial
        color: Qt.rgba(1, 1, 1, 0.6)
        backdrop: halves
    }
}
