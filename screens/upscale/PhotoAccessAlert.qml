import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The app's question for photo-library access, up while PhotoAccessPrompt waits for the
// person's answer. Only its buttons close it.
Alert {
    isPresented: TwoWayBinding {
        value: PhotoAccessPrompt.isPresented
    }
    title: qsTr("“%1” Would Like to Add to Your Photos").arg(PhotoAccessPrompt.appName)
    message: qsTr("Enlarged images are saved as new pictures in the %1 folder of your Pictures folder.")
             .arg(PhotoAccessPrompt.appName)

    AlertButton {
        text: qsTr("Don’t Allow")
        role: AlertButton.Cancel
        onTriggered: PhotoAccessPrompt.answer(false)
    }
    AlertButton {
        text: qsTr("Allow")
        onTriggered: PhotoAccessPrompt.answer(true)
    }
}
