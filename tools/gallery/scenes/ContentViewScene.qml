import QtQuick
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Gallery

// The main screen: the onboarding cover of a first launch, each tab under the tab bar, and the
// alert after a save to the photo library.
Item {
    id: root

    readonly property var shots: ["onboarding", "upscale-tab", "history-tab", "settings-tab",
        "success-alert"]

    function prepare(shot: string): int {
        AppData.showOnboardingLegacy = shot === "onboarding";
        AppData.showImageSavedToPhotosAlert = shot === "success-alert";
        AppData.tabSelection = shot === "history-tab" || shot === "success-alert" ? 1
                             : shot === "settings-tab" ? 2 : 0;
        return 800;
    }

    width: 390
    height: 844

    HistoryFixture {
        id: history
    }

    Component.onCompleted: history.storeHistory(4)

    ContentView {
        anchors.fill: parent
    }
}
