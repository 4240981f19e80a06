import QtQuick
import Brisvale.Screens

// One settings row whose taps are counted.
Item {
    id: root

    property bool isDisabled: false
    property int actions: 0

    PreferenceItem {
        objectName: "preferenceItem"
        y: 100
        width: root.width
        image: "star"
        title: "Rate Us"
        isDisabled: root.isDisabled
        onActionRequested: root.actions++
    }
}
