import QtQuick
import Brisvale.Pages
import Brisvale.Ui

// The language page in a sheet, bound to a flag of the scene, as the settings tab shows it.
//
// Not bound: the presentations make their content with a Loader, and Qt 6.4's Loader refuses a
// component bound to the context it was declared in.
Item {
    id: scene

    property bool languageShown: false

    Sheet {
        objectName: "languageSheet"
        isPresented: TwoWayBinding {
            target: scene
            property: "languageShown"
        }
        content: Component {
            LanguageViewControllerRepresentable {
                objectName: "languageHost"
            }
        }
    }
}
