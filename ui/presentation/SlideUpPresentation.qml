pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Brisvale.Ui

// What a sheet and a full-screen cover share: a panel that slides up from the bottom of the
// window while the bound value is true and slides away when it turns false; one whose value is
// true when it is made is in place from the start, since nothing was shown before it to slide up
// from (the onboarding cover of a first launch). Its content is made anew for every showing;
// content closes it with Presentation.dismiss(), which writes false back. The types built on it
// set the look below; what they declare inside goes into the panel.
Item {
    id: root

    required property TwoWayBinding isPresented
    property Component content
    // Clear lets the content draw the panel's whole background.
    property color presentationBackground: Theme.systemBackground
    // The gap above the panel, where the window behind shows.
    property real topGap: 0
    // The panel's top corners; the bottom ones lie below the window.
    property real topCornerRadius: 0
    // How dark the window behind turns once the panel is in place.
    property real dimming: 0
    // How far the panel is pulled down from its place.
    property real dragOffset: 0
    property alias panelObjectName: panel.objectName
    default property alias panelData: panel.data

    readonly property bool wanted: Boolean(isPresented.value)
    readonly property bool isShown: popup.visible
    readonly property real panelHeight: panel.height

    // Every showing gets new content, also one that starts while the last is still closing. A
    // value that is true from the start comes both on completion and as its first change: that
    // is one showing, and its content is made once.
    function present(): void {
        if (loader.active && !closing.running)
            return;
        closing.stop();
        loader.active = false;
        loader.active = true;
        root.dragOffset = 0;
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
        if (wanted) {
            present();
            opening.complete();
        }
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

        background: Rectangle {
            visible: root.dimming > 0
            color: "black"
            opacity: root.dimming * panel.shown
        }

        Item {
            id: panel

            // 0 below the window, 1 in place.
            property real shown: 0

            width: popup.width
            height: popup.height - root.topGap
            // The popup hangs in the window's overlay, outside the screen that declared it; its
            // content mirrors as that screen does.
            LayoutMirroring.enabled: root.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true
            y: root.topGap + root.dragOffset + (1 - shown) * (height + root.topGap)
            layer.enabled: root.topCornerRadius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: AlphaMask {
                maskSource: topRounding
            }
            Presentation.isHost: true
            Presentation.onDismissRequested: root.isPresented.write(false)

            RoundedShape {
                id: outline

                width: panel.width
                height: panel.height + 2 * radius
                radius: root.topCornerRadius
                color: "black"
                visible: false
            }

            ShaderEffectSource {
                id: topRounding

                width: panel.width
                height: panel.height
                sourceItem: outline
                sourceRect: Qt.rect(0, 0, panel.width, panel.height)
                visible: false
            }

            Rectangle {
                anchors.fill: parent
                color: root.presentationBackground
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
