import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The history tab's result screen, as a full-screen cover over everything, showing the pair that
// the tab selected while the tab asks for it.
//
// Not bound, unlike the other files: the cover makes its content with a Loader, and Qt 6.4's
// Loader refuses a component bound to the context it was declared in.
FullScreenCover {
    id: root

    required property HistoryTabState tabState

    isPresented: TwoWayBinding {
        target: root.tabState
        property: "showResultView"
    }
    content: Component {
        ResultView {
            // qmllint disable unqualified
            // The content's context is this file's, so the id is found when the cover makes it.
            imagePair: root.tabState.selectedImagePair
            // qmllint enable unqualified
        }
    }
}
