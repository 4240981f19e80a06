import QtQuick
import Brisvale.Pages
import Brisvale.Ui

// The main screen's onboarding cover with the app's onboarding page in it, brought up by `shown`
// as AppData's flag brings it up on a first launch.
//
// Not bound: the presentations make their content with a Loader, and Qt 6.4's Loader refuses a
// component bound to the context it was declared in.
Item {
    id: scene

    property bool shown: false

    FullScreenCover {
        isPresented: TwoWayBinding {
            target: scene
            property: "shown"
        }
        content: Component {
            PreferencesViewControllerRepresentableForOnboarding {
                objectName: "onboardingHost"
            }
        }
    }
}
