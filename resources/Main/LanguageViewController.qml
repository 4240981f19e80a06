import QtQuick
import Brisvale.Ui
import Brisvale.Widgets

// The language page: the list of languages, the confirming button on its backing view, and the
// close icon and button.
ViewControllerScene {
    id: scene

    customClass: "LanguageViewController"

    ListView {
        objectName: "languageTable"
        y: 60
        width: parent.width
        height: parent.height - 150
        clip: true
    }

    StandardView {
        objectName: "buttonBack"
        x: 16
        y: parent.height - 74
        width: parent.width - 32
        height: 50
        cornerRadius: 12

        PlainButton {
            objectName: "selectLangBtn"
            anchors.fill: parent
            onClicked: scene.controller.sendAction("selectLang:", this)
        }
    }

    SymbolImage {
        objectName: "closeImg"
        x: parent.width - width - 16
        y: 16
        width: 28
        height: 28
        systemName: "xmark.square"
    }

    PlainButton {
        objectName: "closeBtn"
        x: parent.width - width - 8
        y: 8
        width: 44
        height: 44
        onClicked: scene.controller.sendAction("close:", this)
    }
}
