import QtQuick
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Ui

// What the onboarding cover shows until the app hosts the onboarding page: the app's name, a
// short welcome and one button that sends the preferences and closes the cover.
Item {
    id: root

    BackgroundImageView {
        id: background

        anchors.fill: parent
    }

    BlurView {
        objectName: "welcomeCard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 24
        height: welcome.implicitHeight + 2 * 32
        style: BlurMaterials.SystemUltraThinMaterial
        color: Qt.rgba(1, 1, 1, 0.6)
        cornerRadius: 24
        backdrop: background
    }

    Column {
        id: welcome

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 24 + 32
        spacing: 16

        AssetImage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            name: "upscale-tab-Icon"
            fillMode: SvgImage.PreserveAspectFit
            color: Theme.hex("#2B678C")
        }

        Text {
            objectName: "appName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: OnboardingPlaceholder.appName
            color: Theme.hex("#2B678C")
            font.family: Theme.fontFamily
            font.pixelSize: 34
            font.bold: true
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Welcome! Pick a photo, choose how much larger it should be, and get it back sharper, with every detail kept.")
            color: Theme.primary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            lineHeight: 1.2
        }

        Item {
            width: parent.width
            height: 8
        }

        PlainButton {
            objectName: "getStartedButton"
            width: parent.width
            height: 55
            contentItem: Item {
                CustomGradientRoundedRectangle {
                    anchors.fill: parent
                    cornerRadius: 16
                }

                Text {
                    anchors.centerIn: parent
                    text: qsTr("Get Started")
                    color: Theme.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
            }
            onClicked: {
                OnboardingPlaceholder.sendPreferences();
                Presentation.dismiss();
            }
        }
    }
}
