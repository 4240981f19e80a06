import QtQuick
import Brisvale.Ui

// The phone's Label: an SF Symbol before its title, both black, the title in "Inter" 16 bold.
// While busy, an activity indicator takes the title's place.
Row {
    id: root

    required property string systemName
    property string text
    property bool busy: false

    spacing: Theme.defaultSpacing

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        height: 18
        width: height * aspectRatio
        systemName: root.systemName
        color: "black"
    }

    Text {
        objectName: "labelTitle"
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.busy
        text: root.text
        color: "black"
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.bold: true
    }

    ActivityIndicator {
        objectName: "activityIndicator"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.busy
        running: root.busy
    }
}
