import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// A sheet, a full-screen cover and an alert, each over the same page.
Item {
    id: root

    property bool sheetShown: false
    property bool coverShown: false
    property bool alertShown: false
    readonly property var shots: ["page", "sheet", "cover", "alert", "alert-two-buttons"]

    function prepare(shot: string): int {
        root.sheetShown = shot === "sheet";
        root.coverShown = shot === "cover";
        root.alertShown = shot.startsWith("alert");
        root.twoButtons = shot === "alert-two-buttons";
        return 700;
    }

    property bool twoButtons: false

    width: 390
    height: 844

    BackgroundImageView {
        anchors.fill: parent
    }

    Text {
        anchors.centerIn: parent
        text: "The presenting page"
        font.family: Theme.fontFamily
        font.pixelSize: 22
        font.bold: true
    }

    Sheet {
        isPresented: TwoWayBinding {
            target: root
            property: "sheetShown"
        }
        content: Component {
            Item {
                NavHeaderView {
                    width: parent.width
                    title: "A sheet"
                    showDismissButton: true
                }

                Text {
                    anchors.centerIn: parent
                    text: "Drag down to close"
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                }
            }
        }
    }

    FullScreenCover {
        isPresented: TwoWayBinding {
            target: root
            property: "coverShown"
        }
        content: Component {
            Item {
                BackgroundImageView {
                    anchors.fill: parent
                }

                NavHeaderView {
                    width: parent.width
                    title: "A full-screen cover"
                    showDismissButton: true
                }
            }
        }
    }

    Alert {
        isPresented: TwoWayBinding {
            target: root
            property: "alertShown"
        }
        title: root.twoButtons ? "Delete?" : "Success"
        message: root.twoButtons ? "This cannot be undone."
                                 : "The upscaled image has been saved to your Photos library."

        AlertButton {
            text: root.twoButtons ? "Cancel" : "OK"
            role: root.twoButtons ? AlertButton.Cancel : AlertButton.Default
        }
        AlertButton {
            text: "Delete"
            role: AlertButton.Destructive
        }
    }
}
