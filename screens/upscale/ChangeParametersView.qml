import QtQuick
import QtQuick.Layouts
import Brisvale.Screens
import Brisvale.Ui

// The scale picker. The HD switch shows the four factors and "Apply Settings"; only "Apply
// Settings" stores the chosen factor in AppData, then closes the picker. Made anew for every
// showing; ChangeParametersState holds its rules.
Item {
    id: root

    // What lies behind the picker, for its blur.
    property Item backdrop: null

    function applySettingsTapAction(): void {
        pickerState.applySettings();
        Presentation.dismiss();
    }

    ChangeParametersState {
        id: pickerState

        objectName: "pickerState"
        viewModel: AppData
    }

    Component.onCompleted: pickerState.hdCardAppeared()

    BlurView {
        id: background

        anchors.fill: parent
        style: BlurMaterials.SystemThinMaterial
        backdrop: root.backdrop
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.defaultPadding
        spacing: Theme.defaultSpacing

        NavHeaderView {
            Layout.fillWidth: true
            title: "Change Parameters"
            showDismissButton: true
        }

        Item {
            objectName: "hdCard"
            Layout.fillWidth: true
            Layout.preferredHeight: 97
            Layout.bottomMargin: Theme.defaultPadding

            BlurView {
                anchors.fill: parent
                style: BlurMaterials.SystemUltraThinMaterial
                cornerRadius: 16
                // The cards lie on the picker's own frosted background.
                backdrop: background
            }

            Item {
                anchors.fill: parent
                anchors.margins: Theme.defaultPadding

                // At the leading edge, each line too; the switch at the trailing one.
                Column {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        objectName: "hdTitle"
                        anchors.left: parent.left
                        text: qsTr("HD Image Quality")
                        color: Theme.primary
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.bold: true
                    }

                    Text {
                        objectName: "hdStateLine"
                        anchors.left: parent.left
                        text: qsTr("HD Turned %1").arg(pickerState.isHDImage ? "ON" : "OFF")
                        color: Theme.primary
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        bottomPadding: 8
                    }
                }

                SwitchIndicator {
                    objectName: "hdSwitch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checkable: false
                    checked: pickerState.isHDImage
                    onClicked: pickerState.isHDImage = !pickerState.isHDImage
                }
            }
        }

        Item {
            objectName: "scaleCard"
            visible: pickerState.isHDImage
            Layout.fillWidth: true
            Layout.preferredHeight: 97
            Layout.bottomMargin: Theme.defaultPadding

            BlurView {
                anchors.fill: parent
                style: BlurMaterials.SystemUltraThinMaterial
                cornerRadius: 16
                backdrop: background
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                x: Theme.defaultPadding
                width: parent.width - 2 * Theme.defaultPadding
                spacing: Theme.defaultSpacing

                Text {
                    objectName: "scaleTitle"
                    anchors.left: parent.left
                    leftPadding: Theme.defaultPadding
                    rightPadding: Theme.defaultPadding
                    text: qsTr("Scale")
                    color: Theme.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                }

                SegmentedPicker {
                    objectName: "scalePicker"
                    width: parent.width
                    labels: pickerState.scaleLabels
                    currentIndex: pickerState.selectedScaleIndex
                    onActivated: index => pickerState.selectedScaleIndex = index
                }
            }
        }

        PlainButton {
            objectName: "applyButton"
            visible: pickerState.isHDImage
            Layout.fillWidth: true
            Layout.maximumWidth: 400
            Layout.preferredHeight: 55
            Layout.alignment: Qt.AlignHCenter
            contentItem: Item {
                CustomGradientRoundedRectangle {
                    anchors.fill: parent
                    cornerRadius: 16
                }

                Text {
                    anchors.centerIn: parent
                    text: qsTr("Apply Settings")
                    color: "black"
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
            }
            onClicked: root.applySettingsTapAction()
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
