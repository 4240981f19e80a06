pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens

// The parameters card given the window's width, and one given less than its own.
Item {
    AdvancedParametersView {
        objectName: "wide"
        width: parent.width
        height: 87
    }
    AdvancedParametersView {
        objectName: "narrow"
        y: 100
        width: 150
        height: 87
    }
}
