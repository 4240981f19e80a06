import QtQuick
import QtQuick.Dialogs
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Ui

// The photo picker, up while the bound value is true: the platform's file dialog, showing only
// images and opening in the Pictures folder (or at home without one). A pick or a cancel goes to
// ImagePicker, which closes the picker; a scripted run answers in the dialog's place.
Item {
    id: root

    required property TwoWayBinding isPresented

    readonly property bool wanted: Boolean(isPresented.value)

    function present(): void {
        if (ImagePicker.answerFromScript())
            return;
        dialog.open();
        // Without a platform dialog, Qt draws its own inside the dialog's parent window; in the
        // phone-sized app window its columns would run into each other, so it gets a window of
        // its own that it fills. A platform dialog is a window already and leaves this one hidden.
        if (!ImagePicker.fitOwnFileDialogTo(dialogWindow))
            return;
        dialogWindow.show();
        dialogWindow.requestActivate();
    }

    function withdraw(): void {
        dialog.close();
        dialogWindow.hide();
    }

    onWantedChanged: wanted ? present() : withdraw()
    Component.onCompleted: {
        if (wanted)
            present();
    }

    Connections {
        target: ImagePicker

        function onDismissRequested(): void {
            dialogWindow.hide();
            root.isPresented.write(false);
        }
    }

    Window {
        id: dialogWindow

        objectName: "photoPickerWindow"
        title: qsTr("Choose a Photo")
        transientParent: root.Window.window
        modality: Qt.WindowModal
        flags: Qt.Dialog
        // Wide enough for a row's name, size and date to stand apart.
        width: 760
        height: 560
        minimumWidth: 640
        minimumHeight: 420
        // Closing the window is a cancel.
        onClosing: dialog.reject()
    }

    FileDialog {
        id: dialog

        parentWindow: dialogWindow
        fileMode: FileDialog.OpenFile
        nameFilters: ImagePicker.nameFilters
        currentFolder: ImagePicker.startFolder
        onAccepted: ImagePicker.pick(selectedFile)
        onRejected: ImagePicker.cancel()
    }
}
