pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

// The settings rows, top to bottom, as the state makes them; each row's action is the state's.
Column {
    id: root

    required property SettingsTabState tabState

    Repeater {
        model: root.tabState.rows

        PreferenceItem {
            required property var modelData
            required property int index

            objectName: "settingsRow" + index
            width: root.width
            image: modelData.image
            title: modelData.title
            isDisabled: modelData.isDisabled
            onActionRequested: root.tabState.performAction(index)
        }
    }
}
