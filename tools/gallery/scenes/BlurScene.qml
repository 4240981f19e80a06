pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The blur materials over the background picture, without and with the white wash.
Item {
    id: root

    readonly property var shots: ["default"]

    function prepare(shot: string): int {
        return 0;
    }

    width: 390
    height: 844

    Item {
        id: scenery

        anchors.fill: parent

        BackgroundImageView {
            anchors.fill: parent
        }

        Grid {
            anchors.centerIn: parent
            columns: 6
            spacing: 12

            Repeater {
                model: 36

                Rectangle {
                    required property int index

                    width: 50
                    height: 50
                    radius: 25
                    color: ["#2B678C", "#FF2D55", "#32ADE6", "#60FFC6", "#F2B14C", "#616161"][index % 6]
                }
            }
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        Repeater {
            model: [
                { style: BlurMaterials.SystemUltraThinMaterial, wash: false, name: "ultra-thin 6" },
                { style: BlurMaterials.SystemUltraThinMaterial, wash: true, name: "ultra-thin 6, white 0.6" },
                { style: BlurMaterials.SystemThinMaterial, wash: false, name: "thin 7" },
                { style: BlurMaterials.SystemThinMaterial, wash: true, name: "thin 7, white 0.6" },
                { style: BlurMaterials.SystemThickMaterial, wash: false, name: "thick 9" },
                { style: BlurMaterials.SystemThickMaterial, wash: true, name: "thick 9, white 0.6" }
            ]

            Item {
                required property var modelData

                width: parent.width
                height: 116

                BlurView {
                    anchors.fill: parent
                    style: parent.modelData.style
                    color: parent.modelData.wash ? Qt.rgba(1, 1, 1, 0.6) : "transparent"
                    cornerRadius: 16
                    backdrop: scenery
                }

                Text {
                    anchors.centerIn: parent
                    text: parent.modelData.name
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
            }
        }
    }
}
