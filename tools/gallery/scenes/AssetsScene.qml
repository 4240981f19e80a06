pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The asset catalogue and the icons drawn for SF Symbols.
Item {
    readonly property var shots: ["default"]

    function prepare(shot: string): int {
        return 0;
    }

    width: 390
    height: 844

    Column {
        x: 16
        y: 16
        spacing: 16

        Row {
            spacing: 16

            AssetImage {
                width: 120
                height: 260
                name: "bgImage"
                fillMode: SvgImage.PreserveAspectCrop
            }

            Column {
                spacing: 16

                AssetImage {
                    width: 120
                    height: 96
                    name: "image-placeholder"
                }

                AssetImage {
                    width: 220
                    height: 160
                    name: "undraw-empty"
                }
            }
        }

        Row {
            spacing: 24

            Repeater {
                model: ["upscale-tab-Icon", "history-tab-Icon", "settings-tab-Icon"]

                AssetImage {
                    required property string modelData

                    width: implicitWidth
                    height: implicitHeight
                    name: modelData
                    color: Theme.hex("#2B678C")
                }
            }
        }

        Grid {
            columns: 3
            columnSpacing: 16
            rowSpacing: 12

            Repeater {
                model: ["circle", "circle.circle.fill", "doc.on.doc", "hexagon", "lock.doc",
                    "paperplane", "pencil", "square.and.arrow.down", "star", "trash",
                    "wand.and.stars", "xmark.square"]

                Row {
                    id: entry

                    required property string modelData

                    spacing: 8

                    SymbolImage {
                        width: 24
                        height: 24
                        systemName: entry.modelData
                    }

                    Text {
                        width: 80
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
            }
        }
    }
}
