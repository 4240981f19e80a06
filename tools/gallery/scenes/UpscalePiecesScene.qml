import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The upscale tab's pieces, laid out the way the tab lays them.
Item {
    readonly property var shots: ["default"]

    function prepare(shot: string): int {
        return 0;
    }

    width: 390
    height: 844

    BackgroundImageView {
        id: background

        anchors.fill: parent
    }

    Item {
        anchors.fill: parent
        anchors.margins: 12
        anchors.bottomMargin: 12 + 56

        Item {
            id: imageArea

            width: parent.width
            height: parent.height - 87 - 55 - 16

            ImageBoxView {
                anchors.fill: parent
                backdrop: background
            }

            ImageSelectionHeaderView {
                id: header

                width: parent.width
            }

            Item {
                anchors.top: header.bottom
                anchors.topMargin: 8
                anchors.bottom: parent.bottom
                width: parent.width

                DashedBorderRectangleView {
                    anchors.fill: parent
                    anchors.margins: 16
                }

                SelectImageFromGalleryOverlayView {
                    anchors.centerIn: parent
                }
            }
        }

        CustomGradientRoundedRectangle {
            y: imageArea.height + 8
            width: parent.width
            height: 55
            cornerRadius: 16
        }

        AdvancedParametersView {
            y: imageArea.height + 8 + 55 + 8
            width: 200
            height: 87
            backdrop: background
        }
    }
}
