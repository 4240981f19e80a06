import QtQuick
import Brisvale.Ui

ViewControllerScene {
    customClass: "WrongOutletType"

    Item {
        objectName: "plainItem"
    }
}
