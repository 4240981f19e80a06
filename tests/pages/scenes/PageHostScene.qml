import QtQuick
import Brisvale.Pages
import Brisvale.Ui

// The onboarding page as the main screen's cover shows it, and the preferences page in a sheet,
// each bound to a flag of the scene.
//
// Not bound: the presentations make their content with a Loader, and Qt 6.4's Loader refuses a
// component bound to the context it was declared in.
Item {
    id: scene

    property bool onboardingShown: false
    property bool preferencesShown: false

    FullScreenCover {
        objectName: "onboardingCover"
        isPresented: TwoWayBinding {
            target: scene
            property: "onboardingShown"
        }
        content: Component {
            PreferencesViewControllerRepresentableForOnboarding {
                objectName: "onboardingHost"
            }
        }
    }

    Sheet {
        objectName: "preferencesSheet"
        isPresented: TwoWayBinding {
            target: scene
            property: "preferencesShown"
        }
        content: Component {
            PreferencesViewControllerRepresentableForSettings {
                objectName: "preferencesHost"
            }
        }
    }
}
