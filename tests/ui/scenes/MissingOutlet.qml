import QtQuick
import Brisvale.Ui

ViewControllerScene {
    customClass: "NeedsAnOutlet"

    Item {
        objectName: "present"
    }
}
