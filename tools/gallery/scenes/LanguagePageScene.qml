// Not bound: Qt 6.4's Loader refuses a component bound to the context it was declared in.
import QtQuick
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Gallery

// The language page: its list with the stored choice marked, the spinner while the list is on
// its way, and the alert when it cannot come; then the main screen in Arabic, mirrored, also
// with a photo picked, with the scale picker over it, on the settings tab, and the result screen.
Item {
    id: root

    readonly property var shots: ["list", "loading", "failed", "main-screen-arabic",
        "upscale-tab-arabic", "change-parameters-arabic", "settings-arabic", "result-arabic"]
    property bool arabic: false
    property bool parametersShown: false
    property var pair: null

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
        if (shot === "upscale-tab-arabic") {
            road.setPhotoPicked(true);
            return 300;
        }
        if (shot === "change-parameters-arabic") {
            root.parametersShown = true;
            return 700;
        }
        if (shot === "settings-arabic") {
            root.parametersShown = false;
            AppData.tabSelection = 2;
            return 700;
        }
        if (shot === "result-arabic") {
            AppData.tabSelection = 0;
            root.pair = road.makePair(true);
            return 1000;
        }
        languagePages.showLanguagePage(slot, shot);
        return 800;
    }

    width: 390
    height: 844

    // The next scenes are in English again, with no photo picked and the upscale tab selected.
    Component.onDestruction: {
        road.setPhotoPicked(false);
        AppData.tabSelection = 0;
        languagePages.switchLanguage(root, "en");
    }

    UpscaleRoadFixture {
        id: road
    }

    Loader {
        anchors.fill: parent
        active: root.arabic
        sourceComponent: Item {
            LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true

            ContentView {
                id: mainScreen

                anchors.fill: parent
            }

            Sheet {
                presentationBackground: "transparent"
                isPresented: TwoWayBinding {
                    target: root
                    property: "parametersShown"
                }
                content: Component {
                    ChangeParametersView {
                        backdrop: mainScreen
                    }
                }
            }

            Loader {
                anchors.fill: parent
                active: root.pair !== null
                sourceComponent: ResultView {
                    imagePair: root.pair
                }
            }
        }
    }

    Item {
        id: slot

        anchors.fill: parent
        visible: !root.arabic
    }
}
