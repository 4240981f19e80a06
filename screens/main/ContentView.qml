// Not bound: the presentations make their content with a Loader, and Qt 6.4's Loader refuses a
// component bound to the context it was declared in (the onboarding cover's content here).
import QtQuick
import Brisvale.Pages
import Brisvale.Screens
import Brisvale.Ui

// The main screen: the upscale, history and settings pages, the one whose index AppData's
// tabSelection holds on show, with the tab bar laid over their bottom; over everything the
// onboarding cover (the app's onboarding page, which closes it through its own links) and the
// alert that a save to the photo library succeeded. When it comes on screen, AppData reloads the
// history, so the history page is filled before it is first opened.
Item {
    id: root

    // An item's index in the bar is the tabSelection value of its page.
    readonly property var tabBarItems: [
        { image: "upscale-tab-Icon", title: "Upscale" },
        { image: "history-tab-Icon", title: "History" },
        { image: "settings-tab-Icon", title: "Settings" }
    ]

    // How much of each page's bottom the tab bar hides; the pages keep what must be tapped clear
    // of it.
    readonly property real tabBarInset: height - tabBar.y

    Component.onCompleted: AppData.reloadHistory()

    Item {
        id: pages

        anchors.fill: parent
        // The app's tint, for the controls of the pages that take no colour of their own; the
        // tab bar keeps its own colours.
        palette.highlight: Theme.hex("#2B678C")

        UpscaleTab {
            objectName: "upscalePage"
            anchors.fill: parent
            bottomInset: root.tabBarInset
            visible: AppData.tabSelection === 0
        }

        LazyPage {
            id: historyPage

            objectName: "historyPage"
            anchors.fill: parent
            visible: AppData.tabSelection === 1
            source: "../history/HistoryTab.qml"

            Binding {
                target: historyPage.item
                property: "bottomInset"
                value: root.tabBarInset
                when: historyPage.item !== null
            }
        }

        LazyPage {
            id: settingsPage

            objectName: "settingsPage"
            anchors.fill: parent
            visible: AppData.tabSelection === 2
            source: "../settings/SettingsTab.qml"

            Binding {
                target: settingsPage.item
                property: "bottomInset"
                value: root.tabBarInset
                when: settingsPage.item !== null
            }
        }
    }

    OverlayTabView {
        id: tabBar

        objectName: "tabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        backdrop: pages
        tabSelection: TwoWayBinding {
            target: AppData
            property: "tabSelection"
        }
        tabBarItems: root.tabBarItems
    }

    FullScreenCover {
        objectName: "onboardingCover"
        isPresented: TwoWayBinding {
            target: AppData
            property: "showOnboardingLegacy"
        }
        content: Component {
            PreferencesViewControllerRepresentableForOnboarding {
                objectName: "onboardingHost"
            }
        }
    }

    Alert {
        objectName: "savedAlert"
        isPresented: TwoWayBinding {
            target: AppData
            property: "showImageSavedToPhotosAlert"
        }
        title: qsTr("Success")
        message: qsTr("The upscaled image has been saved to your Photos library.")

        AlertButton {
            text: qsTr("OK")
        }
    }
}
