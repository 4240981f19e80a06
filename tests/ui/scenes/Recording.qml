import QtQuick
import Brisvale.Ui

ViewControllerScene {
    customClass: "Recording"
}
