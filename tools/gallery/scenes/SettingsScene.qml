import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The settings tab in the app's window root; its rows as they are drawn while the terms sheet is
// up (the terms row disabled); the terms sheet with its bar, in the light and the dark
// appearance; the share sheet, presented from the window's root.
Item {
    id: root

    readonly property var shots: ["tab", "row-disabled", "terms-sheet", "terms-sheet-dark",
        "share-sheet"]
    property bool termsShown: false
    property bool dark: false

    function prepare(shot: string): int {
        AppData.showOnboardingLegacy = false;
        AppData.showImageSavedToPhotosAlert = false;
        AppData.tabSelection = 2;
        rowsPiece.visible = shot === "row-disabled";
        root.dark = shot === "terms-sheet-dark";
        root.termsShown = shot.startsWith("terms-sheet");
        if (shot === "share-sheet") {
            root.Window.window.requestActivate();
            shareAction.start();
        }
        return shot.startsWith("terms-sheet") ? 3000 : 1000;
    }

    width: 390
    height: 844

    RootViewHost {
        anchors.fill: parent
    }

    SettingsTabState {
        id: actions
    }

    // The share sheet comes from the active window's root, so the window is activated first.
    Timer {
        id: shareAction

        interval: 300
        onTriggered: actions.performAction(SettingsTabState.TellAFriend)
    }

    Item {
        id: rowsPiece

        anchors.fill: parent
        visible: false

        BackgroundImageView {
            id: rowsBackground

            anchors.fill: parent
        }

        BlurView {
            anchors.fill: parent
            style: BlurMaterials.SystemThickMaterial
            backdrop: rowsBackground
        }

        SettingsTabState {
            id: termsUp

            isTermsOfUseSheetPresented: true
        }

        SettingsRows {
            y: 71
            width: parent.width
            tabState: termsUp
        }
    }

    Sheet {
        isPresented: TwoWayBinding {
            value: root.termsShown
            onWritten: written => root.termsShown = written
        }
        content: Component {
            WebPageSheetView {
                // qmllint disable unqualified
                palette.window: root.dark ? "#1c1c1e" : "#f9f9f9"
                palette.windowText: root.dark ? "#ffffff" : "#000000"
                title: "Terms of Use"
                urlString: webPages.webHostPage("/wellness/terms.php?lang=en&iOS"
                                                + (root.dark ? "&dark" : ""))
                // qmllint enable unqualified
            }
        }
    }
}
