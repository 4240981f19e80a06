pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui
import Brisvale.Widgets

// The language page: a title, the list of languages (one radio button a row), the confirming
// button on its backing view, and the close icon and button. The controller fills the cells
// and takes the taps.
ViewControllerScene {
    id: scene

    customClass: "LanguageViewController"
    backgroundColor: Theme.systemBackground
    // A page presented over the window is no child of the window's root: it mirrors itself.
    // (qmllint knows Qt.application only as the QML application, without its layout direction.)
    // qmllint disable type
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    // qmllint enable type
    LayoutMirroring.childrenInherit: true

    Text {
        objectName: "titleLbl"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 60
        y: 16
        height: 28
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.fontFamily
        font.pixelSize: 22
        font.weight: Font.Bold
        color: Theme.primary
        text: qsTr("Choose your language")
    }

    ListView {
        id: table

        objectName: "languageTable"
        y: 60
        width: parent.width
        height: parent.height - 150
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        // The prototype cell: the controller sets its radio button and title for its row as it
        // is made and whenever the table reloads.
        delegate: Item {
            id: cell

            required property int index

            objectName: "languageCell"
            width: table.width
            height: 52
            Component.onCompleted: scene.controller.sendAction("cellForRow:", cell)

            RadioButton {
                objectName: "radioButton"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                borderWidth: 2
                roundCorners: true
                // The whole row takes the tap.
                enabled: false
            }

            Text {
                objectName: "langTitle"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 56
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                // Names come from the list host as they are: never markup.
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 17
                color: Theme.primary
            }

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 56
                height: 1
                color: Theme.separator
            }

            TapHandler {
                onTapped: scene.controller.sendAction("didSelectRow:", cell)
            }
        }
    }

    StandardView {
        objectName: "buttonBack"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        anchors.bottomMargin: 24
        height: 50
        cornerRadius: 12

        PlainButton {
            objectName: "selectLangBtn"
            anchors.fill: parent
            onClicked: scene.controller.sendAction("selectLang:", this)

            Text {
                anchors.centerIn: parent
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
                color: "white"
                text: qsTr("Continue")
            }
        }
    }

    SymbolImage {
        objectName: "closeImg"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 16
        width: 28
        height: 28
        systemName: "xmark.square"
    }

    PlainButton {
        objectName: "closeBtn"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        width: 44
        height: 44
        onClicked: scene.controller.sendAction("close:", this)
    }
}
