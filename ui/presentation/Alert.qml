pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Brisvale.Ui

// An alert, as on the phone: a title, a message and its buttons in a small box over a dimmed
// window, shown while the bound value is true. Any button closes it, writing false back, and
// then runs its own action. Without buttons it has one "OK".
Item {
    id: root

    required property TwoWayBinding isPresented
    property string title
    property string message
    default property list<AlertButton> buttons

    readonly property bool wanted: Boolean(isPresented.value)
    readonly property bool isShown: popup.visible
    readonly property var shownButtons: {
        const shown = [];
        for (let i = 0; i < buttons.length; ++i)
            shown.push(buttons[i]);
        return shown.length > 0 ? shown : [okButton];
    }

    function tap(button: AlertButton): void {
        root.isPresented.write(false);
        button.triggered();
    }

    onWantedChanged: wanted ? popup.open() : popup.close()
    Component.onCompleted: {
        if (wanted)
            popup.open();
    }

    AlertButton {
        id: okButton

        text: qsTr("OK")
    }

    T.Popup {
        id: popup

        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: 270
        height: body.implicitHeight
        padding: 0
        modal: true
        closePolicy: T.Popup.NoAutoClose

        T.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.2)
        }

        enter: Transition {
            NumberAnimation {
                property: "scale"
                from: 1.15
                to: 1
                duration: 200
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 200
            }
        }

        exit: Transition {
            NumberAnimation {
                property: "opacity"
                to: 0
                duration: 150
            }
        }

        background: RoundedShape {
            radius: 14
            color: Qt.rgba(242 / 255, 242 / 255, 242 / 255, 1)
        }

        Column {
            id: body

            width: popup.availableWidth
            // The popup hangs in the window's overlay, outside the screen that declared the
            // alert; its buttons mirror as that screen does.
            LayoutMirroring.enabled: root.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true

            Column {
                width: parent.width
                topPadding: 19
                bottomPadding: 19
                leftPadding: 16
                rightPadding: 16
                spacing: 2

                Text {
                    width: parent.width - 32
                    visible: text.length > 0
                    text: root.title
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }

                Text {
                    width: parent.width - 32
                    visible: text.length > 0
                    text: root.message
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }

            // Two buttons sit side by side, any other number one above the other.
            Grid {
                id: buttonGrid

                readonly property bool sideBySide: root.shownButtons.length === 2

                width: parent.width
                columns: sideBySide ? 2 : 1

                Repeater {
                    model: root.shownButtons

                    PlainButton {
                        id: button

                        required property int index
                        required property AlertButton modelData

                        objectName: "alertButton" + index
                        width: buttonGrid.sideBySide ? buttonGrid.width / 2 : buttonGrid.width
                        height: 44
                        contentItem: Item {
                            Rectangle {
                                width: parent.width
                                height: 1
                                color: Theme.separator
                            }

                            // Between the two buttons, whichever side the second one is on.
                            Rectangle {
                                visible: buttonGrid.sideBySide && button.index === 1
                                anchors.left: parent.left
                                width: 1
                                height: parent.height
                                color: Theme.separator
                            }

                            Text {
                                anchors.centerIn: parent
                                text: button.modelData.text
                                color: button.modelData.role === AlertButton.Destructive
                                       ? Theme.systemRed : Theme.systemBlue
                                font.family: Theme.fontFamily
                                font.pixelSize: 17
                                font.weight: button.modelData.role === AlertButton.Cancel
                                             ? Font.DemiBold : Font.Normal
                            }
                        }
                        onClicked: root.tap(modelData)
                    }
                }
            }
        }
    }
}
