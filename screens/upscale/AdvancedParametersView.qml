import QtQuick
import Brisvale.Ui

// The card that labels the button opening the scale picker: frosted like the image box, never
// wider than 200 whatever it is offered, centred in what it is given.
Item {
    id: root

    // What lies behind the card, for its blur.
    property Item backdrop: null

    implicitWidth: 200
    implicitHeight: content.implicitHeight + 2 * Theme.defaultPadding

    Item {
        id: card

        objectName: "card"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width, 200)
        height: root.height

        BlurView {
            anchors.fill: parent
            style: BlurMaterials.SystemUltraThinMaterial
            color: Qt.rgba(1, 1, 1, 0.6)
            cornerRadius: 16
            backdrop: root.backdrop
        }

        Item {
            id: content

            x: Theme.defaultPadding
            width: parent.width - 2 * Theme.defaultPadding
            anchors.verticalCenter: parent.verticalCenter
            height: implicitHeight
            implicitHeight: Math.max(texts.implicitHeight, symbols.height)

            Column {
                id: texts

                // Opposite the symbols, also when a right-to-left language mirrors them.
                anchors.left: parent.left
                spacing: 14

                // Each line starts at the leading edge.
                Text {
                    objectName: "advancedLine"
                    anchors.left: parent.left
                    text: qsTr("Advanced")
                    color: "black"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }

                Text {
                    anchors.left: parent.left
                    text: qsTr("Parameters")
                    color: "black"
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    bottomPadding: 8
                }
            }

            Item {
                id: symbols

                anchors.right: parent.right
                width: hexagon.width
                height: hexagon.height

                SymbolImage {
                    id: hexagon

                    objectName: "hexagon"
                    height: 16
                    width: height * aspectRatio
                    systemName: "hexagon"
                }

                SymbolImage {
                    objectName: "circle"
                    anchors.centerIn: hexagon
                    height: 6
                    width: height * aspectRatio
                    systemName: "circle"
                }
            }
        }
    }
}
