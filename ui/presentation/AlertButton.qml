import QtQuick
import Brisvale.Ui

// One button of an Alert. Tapping it closes the alert, then emits triggered().
QtObject {
    enum Role {
        Default,
        Cancel,
        Destructive
    }

    property string text
    property int role: AlertButton.Default

    signal triggered
}
