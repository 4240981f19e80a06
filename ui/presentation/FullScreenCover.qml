pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Brisvale.Ui

// A full-screen cover, as on the phone: it slides up over the whole window while the bound value
// is true and slides away when it turns false; only its content can close it, with
// Presentation.dismiss(), which writes false back. The content is made anew for every showing.
Item {
    id: root

    required property TwoWayBinding isPresented
    property Component content

    readonly property bool wanted: Boolean(isPresented.value)
    readonly property bool isShown: popup.visible

    // Every showing gets new content, also one that starts while the last is still closing.
    function present(): void {
        closing.stop();
        loader.active = false;
        loader.active = true;
        popup.open();
        opening.start();
    }

    function hide(): void {
        if (!popup.visible)
            return;
        opening.stop();
        closing.start();
    }

    onWantedChanged: wanted ? present() : hide()
    Component.onCompleted: {
        if (wanted)
            present();
    }

    NumberAnimation {
        id: opening

        target: panel
        property: "shown"
        to: 1
        duration: 350
        easing.type: Easing.OutCubic
    }

    NumberAnimation {
        id: closing

        target: panel
        property: "shown"
        to: 0
        duration: 300
        easing.type: Easing.InCubic
        onFinished: {
            popup.close();
            loader.active = false;
        }
    }

    T.Popup {
        id: popup

        parent: T.Overlay.overlay
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        dim: false
        closePolicy: T.Popup.NoAutoClose

        Item {
            id: panel

            // 0 below the window, 1 in place.
            property real shown: 0

            objectName: "coverPanel"
            width: popup.width
            height: popup.height
            y: (1 - shown) * height
            Presentation.isHost: true
            Presentation.onDismissRequested: root.isPresented.write(false)

            Rectangle {
                anchors.fill: parent
                color: Theme.systemBackground
            }

            Loader {
                id: loader

                anchors.fill: parent
                active: false
                sourceComponent: root.content
            }
        }
    }
}
