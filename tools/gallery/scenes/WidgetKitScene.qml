import QtQuick
import QtQuick.Controls
import Brisvale.Ui
import Brisvale.Widgets

// Every view of the widget kit, with the layer's corners, borders and shadows, in two states:
// as made, and with the radio buttons, the switches and the text views changed.
Item {
    id: root

    property bool changed: false
    readonly property var shots: ["default", "changed"]

    function prepare(shot: string): int {
        root.changed = shot === "changed";
        textView.text = root.changed ? "Some text typed" : "";
        return 500;
    }

    width: 390
    height: 844

    Rectangle {
        anchors.fill: parent
        color: "#F2F2F7"
    }

    Flow {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16

        StandardButton {
            width: 160
            height: 44
            backgroundColor: "#2B678C"
            cornerRadius: 12
            shadowColor: "black"
            shadowOpacity: 0.3
            shadowRadius: 6
            shadowOffset: Qt.size(0, 4)

            Text {
                anchors.centerIn: parent
                text: "StandardButton"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
        }

        BaseButton {
            width: 44
            height: 44
            backgroundColor: "white"
            borderWidth: 2
            borderColor: "#2B678C"
            roundCorners: true
        }

        StandardView {
            width: 90
            height: 44
            backgroundColor: "white"
            borderWidth: 1
            borderColor: "#C6C6C8"
            roundCorners: true
        }

        StandardImageView {
            width: 100
            height: 70
            source: "qrc:/Brisvale/Assets/bgImage.svg"
            cornerRadius: 16
            borderWidth: 3
            borderColor: "white"
            shadowOpacity: 0.4
            shadowRadius: 8
            shadowOffset: Qt.size(0, 6)
        }

        BaseImageView {
            width: 70
            height: 70
            source: "qrc:/Brisvale/Assets/image-placeholder.svg"
            roundCorners: true
        }

        StandardLabel {
            width: 150
            height: 40
            text: "  StandardLabel"
            backgroundColor: "white"
            cornerRadius: 8
            borderWidth: 1
            borderColor: "#8E8E93"
        }

        StandardTableView {
            width: 358
            height: 132
            backgroundColor: "white"
            cornerRadius: 10

            Column {
                width: parent.width

                Repeater {
                    model: 3

                    Item {
                        required property int index

                        width: parent.width
                        height: 44

                        RadioButton {
                            x: 16
                            y: 10
                            width: 24
                            height: 24
                            borderWidth: 2
                            cornerRadius: 12
                            status: root.changed ? parent.index === 2 : parent.index === 0
                            themeColor: "#2B678C"
                        }

                        Text {
                            x: 56
                            anchors.verticalCenter: parent.verticalCenter
                            text: ["English", "Deutsch", "Français"][parent.index]
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                        }
                    }
                }
            }
        }

        DashedLineView {
            width: 170
            height: 4
            dashColor: "#2B678C"
            perDashLength: 6
            spaceBetweenDash: 4
        }

        DashedLineView {
            width: 4
            height: 60
        }

        Rectangle {
            width: 150
            height: 60
            color: "#1C1C1E"
            radius: 4

            DashedBorderView {
                x: 10
                y: 10
                width: 130
                height: 40
            }
        }

        BaseSwitch {
            isOn: root.changed
        }

        BaseSwitch {
            offTint: "#FF9500"
            isOn: root.changed
        }

        BaseSwitch {
            thumbImage: "qrc:/Brisvale/Assets/bgImage.svg"
            isOn: !root.changed
        }

        Repeater {
            model: [
                { horizontal: false, diagonal: false, invert: false },
                { horizontal: true, diagonal: false, invert: false },
                { horizontal: true, diagonal: true, invert: false },
                { horizontal: false, diagonal: false, invert: true }
            ]

            FadingView {
                required property var modelData

                width: 80
                height: 80
                horizontalMode: modelData.horizontal
                diagonalMode: modelData.diagonal
                invertMode: modelData.invert
                startLocation: 0.1
                endLocation: 0.6

                Rectangle {
                    anchors.fill: parent
                    color: "#2B678C"
                }
            }
        }

        StandardTextView {
            id: textView

            width: 358
            height: 60
            placeholder: "StandardTextView's placeholder"
        }

        TextField {
            width: 358
            placeholderText: "A text field's placeholder"
            TextFieldStyle.placeHolderTextColor: "#FF2D55"
        }
    }
}
