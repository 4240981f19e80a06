import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The language page: its list with the stored choice marked, the spinner while the list is on
// its way, and the alert when it cannot come; then the main screen in Arabic, mirrored.
Item {
    id: root

    readonly property var shots: ["list", "loading", "failed", "main-screen-arabic"]
    property bool arabic: false

    function prepare(shot: string): int {
        if (shot === "main-screen-arabic") {
            languagePages.closeLanguagePage();
            AppData.showOnboardingLegacy = false;
            AppData.showImageSavedToPhotosAlert = false;
            AppData.tabSelection = 0;
            languagePages.switchLanguage(root, "ar");
            root.arabic = true;
            return 800;
        }
        languagePages.showLanguagePage(slot, shot);
        return 800;
    }

    width: 390
    height: 844

    // The next scenes are in English again.
    Component.onDestruction: languagePages.switchLanguage(root, "en")

    Loader {
        anchors.fill: parent
        active: root.arabic
        sourceComponent: Item {
            LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true

            ContentView {
                anchors.fill: parent
            }
        }
    }

    Item {
        id: slot

        anchors.fill: parent
        visible: !root.arabic
    }
}
