import QtQuick
import Brisvale.Screens

// The settings tab alone, in a window without a root view controller.
Item {
    SettingsTab {
        objectName: "settingsTab"
        anchors.fill: parent
    }
}
