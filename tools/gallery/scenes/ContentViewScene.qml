import QtQuick
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Gallery

// The main screen: the onboarding cover of a first launch, each tab under the tab bar, also in a
// wide window, and the alert after a save to the photo library.
Item {
    id: root

    readonly property var shots: ["onboarding", "upscale-tab", "history-tab", "settings-tab",
        "success-alert", "upscale-tab-wide", "history-tab-wide", "settings-tab-wide"]

    function prepare(shot: string): int {
        AppData.showOnboardingLegacy = shot === "onboarding";
        AppData.showImageSavedToPhotosAlert = shot === "success-alert";
        AppData.tabSelection = shot.startsWith("history-tab") || shot === "success-alert" ? 1
                             : shot.startsWith("settings-tab") ? 2 : 0;
        // The phone's size, and a wide desktop window.
        const wide = shot.endsWith("-wide");
        root.width = wide ? 1280 : 390;
        root.height = wide ? 800 : 844;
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
