import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The result screen in its cover over a page that also hosts the access question, as the app's
// main screen does.
//
// Not bound: the cover makes its content with a Loader, and Qt 6.4's Loader refuses a component
// bound to the context it was declared in.
Item {
    id: page

    property var pair: null
    property bool shown: false
    // A right-to-left language mirrors the page, as the app's window root does.
    property bool mirrored: false

    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true

    FullScreenCover {
        objectName: "cover"
        isPresented: TwoWayBinding {
            target: page
            property: "shown"
        }
        content: Component {
            ResultView {
                // qmllint disable unqualified
                // The content's context is this file's, so the id is found when the cover makes it.
                imagePair: page.pair
                // qmllint enable unqualified
            }
        }
    }

    PhotoAccessAlert {}
}
