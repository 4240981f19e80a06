pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The photo picker's sheet on its own, up while `shown` is true.
Item {
    id: page

    property bool shown: false

    ImagePickerSheet {
        isPresented: TwoWayBinding {
            target: page
            property: "shown"
        }
    }
}
