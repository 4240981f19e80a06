import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The photo picker, up while the bound value is true: the platform's file dialog, showing only
// images and opening in the Pictures folder (or at home without one). A pick or a cancel goes to
// ImagePicker, which closes the picker; a scripted run answers in the dialog's place.
Item {
    id: root

    required property TwoWayBinding isPresented

    readonly property bool wanted: Boolean(isPresented.value)

    // Whether the dialog is up: not for a showing that a script answers.
    property bool showsDialog: false

    function present(): void {
        if (ImagePicker.answerFromScript())
            return;
        dialog.active = true;
        showsDialog = true;
    }

    onWantedChanged: {
        if (wanted)
            present();
        else
            showsDialog = false;
    }
    Component.onCompleted: {
        if (wanted)
            present();
    }

    Connections {
        target: ImagePicker

        function onDismissRequested(): void {
            root.showsDialog = false;
            root.isPresented.write(false);
        }
    }

    // By address and only once wanted, so that a launch reads none of the dialogs' QML.
    Loader {
        id: dialog

        active: false
        source: "ImagePickerDialog.qml"
    }

    Binding {
        target: dialog.item
        property: "shown"
        value: root.showsDialog
        when: dialog.item !== null
    }
}
