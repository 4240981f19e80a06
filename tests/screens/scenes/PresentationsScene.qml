import QtQuick
import Brisvale.Ui

// A page with one of each presentation, each bound to a flag of the page. The sheet and the
// cover show a header with its close button; the cover also has a button that dismisses from
// deep inside its content.
//
// Not bound: the presentations make their content with a Loader, and Qt 6.4's Loader refuses a
// component bound to the context it was declared in.
Item {
    id: page

    property bool sheetShown: false
    property bool coverShown: false
    property bool alertShown: false
    property string lastAction
    // A right-to-left language mirrors the page, as the app's window root does.
    property bool mirrored: false

    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true

    Sheet {
        objectName: "sheet"
        isPresented: TwoWayBinding {
            target: page
            property: "sheetShown"
        }
        content: Component {
            Item {
                objectName: "sheetContent"
                NavHeaderView {
                    objectName: "sheetHeader"
                    width: parent.width
                    title: "Sheet"
                    showDismissButton: true
                }
            }
        }
    }

    FullScreenCover {
        objectName: "cover"
        isPresented: TwoWayBinding {
            target: page
            property: "coverShown"
        }
        content: Component {
            Item {
                NavHeaderView {
                    width: parent.width
                    title: "Cover"
                    showDismissButton: true
                }
                Item {
                    y: 400
                    width: 200
                    height: 60
                    PlainButton {
                        objectName: "deepDismiss"
                        anchors.fill: parent
                        contentItem: Text {
                            text: "Close"
                        }
                        onClicked: Presentation.dismiss()
                    }
                }
            }
        }
    }

    Alert {
        objectName: "alert"
        isPresented: TwoWayBinding {
            target: page
            property: "alertShown"
        }
        title: "Delete?"
        message: "This cannot be undone."
        AlertButton {
            text: "Cancel"
            role: AlertButton.Cancel
            onTriggered: page.lastAction = "cancel"
        }
        AlertButton {
            text: "Delete"
            role: AlertButton.Destructive
            onTriggered: page.lastAction = "delete"
        }
    }
}
