pragma ComponentBehavior: Bound
import QtQuick

Window {
    width: 390
    height: 844
    visible: true
    title: qsTr("Brisvale")

    Text {
        anchors.centerIn: parent
        text: qsTr("Brisvale")
        font.pixelSize: 28
        font.bold: true
    }
}
