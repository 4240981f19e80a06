import QtQuick
import QtQuick.Dialogs
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Ui

// The photo picker, up while the bound value is true: the platform's file dialog, showing only
// images and opening in the Pictures folder. A pick or a cancel goes to ImagePicker, which
// closes the picker; a scripted run answers in the dialog's place.
Item {
    id: root

    required property TwoWayBinding isPresented

    readonly property bool wanted: Boolean(isPresented.value)

    function present(): void {
        if (!ImagePicker.answerFromScript())
            dialog.open();
    }

    onWantedChanged: wanted ? present() : dialog.close()
    Component.onCompleted: {
        if (wanted)
            present();
    }

    Connections {
        target: ImagePicker

        function onDismissRequested(): void {
            root.isPresented.write(false);
        }
    }

    FileDialog {
        id: dialog

        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFile
        nameFilters: ImagePicker.nameFilters
        currentFolder: ImagePicker.startFolder
        onAccepted: ImagePicker.pick(selectedFile)
        onRejected: ImagePicker.cancel()
    }
}
