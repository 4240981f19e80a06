// Not bound: the presentations make their content with a Loader, and Qt 6.4's Loader refuses a
// component bound to the context it was declared in.
import QtQuick
import QtQuick.Controls
import Brisvale.Pages
import Brisvale.Screens
import Brisvale.Ui

// The third tab: under its title the five rows (preferences, rating, sharing, terms, privacy)
// and the app's version line, over the blurred background; the preferences, language, terms and
// privacy pages come up in sheets. SettingsTabState holds its decisions.
Item {
    id: root

    // How much of the page's bottom something laid over it hides (the main screen's tab bar);
    // the list runs on under it and lets its end scroll clear of it.
    property real bottomInset: 0

    SettingsTabState {
        id: settingsState

        objectName: "settingsState"
        viewModel: AppData
    }

    BackgroundImageView {
        id: background

        anchors.fill: parent
    }

    BlurView {
        anchors.fill: parent
        style: BlurMaterials.SystemThickMaterial
        backdrop: background
    }

    Text {
        id: title

        objectName: "settingsTitle"
        y: Theme.defaultPadding
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Settings")
        color: Theme.primary
        font.family: Theme.fontFamily
        font.pixelSize: 22
        font.bold: true
    }

    Flickable {
        objectName: "settingsList"
        anchors.top: title.bottom
        anchors.topMargin: Theme.defaultSpacing
        anchors.bottom: root.bottom
        width: root.width
        contentHeight: list.height
        bottomMargin: root.bottomInset
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: list

            width: root.width

            Item {
                width: 1
                height: 20
            }

            SettingsRows {
                width: list.width
                tabState: settingsState
            }

            Item {
                width: 1
                height: 100
            }

            Text {
                objectName: "versionLine"
                anchors.horizontalCenter: parent.horizontalCenter
                padding: Theme.defaultPadding
                text: settingsState.versionLine
                color: Theme.secondaryLabel
                font.family: Theme.fontFamily
                font.pixelSize: Theme.footnoteFontSize
            }
        }
    }

    Sheet {
        objectName: "preferencesSheet"
        isPresented: TwoWayBinding {
            target: AppData
            property: "showChangePrefLegacy"
        }
        content: Component {
            PreferencesViewControllerRepresentableForSettings {
                objectName: "preferencesHost"
            }
        }
    }

    Sheet {
        objectName: "languageSheet"
        isPresented: TwoWayBinding {
            target: AppData
            property: "showLanguageLegacy"
        }
        content: Component {
            LanguagePageView {
                objectName: "languageHost"
            }
        }
    }

    Sheet {
        objectName: "termsSheet"
        isPresented: TwoWayBinding {
            target: settingsState
            property: "isTermsOfUseSheetPresented"
        }
        content: Component {
            WebPageSheetView {
                // qmllint disable unqualified
                // The content's context is this file's, so the id is found when the sheet makes
                // it; the address is read each time, in the appearance of that moment.
                title: qsTr("Terms of Use")
                urlString: settingsState.termsAddress()
                onDoneTapped: settingsState.isTermsOfUseSheetPresented
                              = !settingsState.isTermsOfUseSheetPresented
                // qmllint enable unqualified
            }
        }
    }

    Sheet {
        objectName: "privacySheet"
        isPresented: TwoWayBinding {
            target: settingsState
            property: "isPrivacyPolicySheetPresented"
        }
        content: Component {
            WebPageSheetView {
                // qmllint disable unqualified
                title: qsTr("Privacy Policy")
                urlString: settingsState.privacyAddress()
                onDoneTapped: settingsState.isPrivacyPolicySheetPresented
                              = !settingsState.isPrivacyPolicySheetPresented
                // qmllint enable unqualified
            }
        }
    }
}
