import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The scale picker in its sheet, with the clear background the upscale tab gives it.
//
// Not bound: the sheet makes its content with a Loader, and Qt 6.4's Loader refuses a component
// bound to the context it was declared in.
Item {
    id: page

    property bool shown: false

    BackgroundImageView {
        id: background
        anchors.fill: parent
    }

    Sheet {
        objectName: "sheet"
        presentationBackground: "transparent"
        isPresented: TwoWayBinding {
            target: page
            property: "shown"
        }
        content: Component {
            ChangeParametersView {
                // qmllint disable unqualified
                // The content's context is this file's, so the id is found when the sheet makes it.
                backdrop: background
                // qmllint enable unqualified
            }
        }
    }
}
