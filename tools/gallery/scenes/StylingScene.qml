import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The shared styling views.
Item {
    readonly property var shots: ["default"]

    function prepare(shot: string): int {
        return 0;
    }

    width: 390
    height: 844

    Column {
        width: parent.width
        spacing: 16

        NavHeaderView {
            width: parent.width
            title: "Change Parameters"
            showDismissButton: true
        }

        NavHeaderView {
            width: parent.width
            title: "Result"
            showDismissButton: false
        }

        CustomGradientRoundedRectangle {
            x: 16
            width: parent.width - 32
            height: 55
            cornerRadius: 16

            Text {
                anchors.centerIn: parent
                text: "Radius 16"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
        }

        CustomGradientRoundedRectangle {
            x: 16
            width: parent.width - 32
            height: 55
            cornerRadius: 0

            Text {
                anchors.centerIn: parent
                text: "Radius 0"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
        }

        CustomGradientBackground {
            x: 16
            width: parent.width - 32
            height: 60

            Text {
                text: "Gradient text"
                font.family: Theme.fontFamily
                font.pixelSize: 44
                font.bold: true
            }
        }

        DashedBorderRectangleView {
            x: 16
            width: parent.width - 32
            height: 200
        }

        DashedBorderRectangleView {
            x: 16
            width: 120
            height: 60
        }
    }
}
