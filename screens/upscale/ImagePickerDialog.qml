import QtQuick
import QtQuick.Dialogs
import Brisvale.Screens

// The platform's file dialog for ImagePickerSheet, up while `shown` is true. Without a platform
// dialog, Qt draws its own inside the dialog's parent window; in the phone-sized app window its
// columns would run into each other, so it gets a window of its own that it fills. A platform
// dialog is a window already and leaves this one hidden.
Item {
    id: root

    property bool shown: false

    function present(): void {
        dialog.open();
        if (!ImagePicker.fitOwnFileDialogTo(dialogWindow))
            return;
        dialogWindow.show();
        dialogWindow.requestActivate();
    }

    function withdraw(): void {
        dialog.close();
        dialogWindow.hide();
    }

    onShownChanged: shown ? present() : withdraw()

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
