pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

Window {
    width: 390
    height: 844
    visible: true
    title: qsTr("Brisvale")

    // The first screen to read the app state makes it, after the launch sequence has run.
    readonly property int tabSelection: AppData.tabSelection

    Text {
        anchors.centerIn: parent
        text: qsTr("Brisvale")
        font.pixelSize: 28
        font.bold: true
    }
}
