pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Brisvale.Ui

// A sheet, as on the phone: it slides up from the bottom over a dimmed window while the bound
// value is true, and slides away when it turns false. Dragging the sheet down far enough
// closes it; closing it in any way writes false back. Its content is made anew for every
// showing and closes the sheet with Presentation.dismiss().
Item {
    id: root

    required property TwoWayBinding isPresented
    property Component content
    // Clear lets the content draw the sheet's whole background.
    property color presentationBackground: Theme.systemBackground

    readonly property bool wanted: Boolean(isPresented.value)
    readonly property bool isShown: popup.visible
    // The gap above the sheet, where the window behind shows.
    readonly property real topGap: 56
    readonly property real closingDistance: panel.height / 4

    // Every showing gets new content, also one that starts while the last is still closing.
    function present(): void {
        closing.stop();
        loader.active = false;
        loader.active = true;
        panel.dragged = 0;
        popup.open();
        opening.start();
    }

    function hide(): void {
        if (!popup.visible)
            return;
        opening.stop();
        closing.start();
    }

    function endDrag(): void {
        if (panel.dragged > root.closingDistance)
            root.isPresented.write(false);
        if (root.wanted)
            settling.start();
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

    NumberAnimation {
        id: settling

        target: panel
        property: "dragged"
        to: 0
        duration: 250
        easing.type: Easing.OutCubic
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
            color: "black"
            opacity: 0.2 * panel.shown
        }

        Item {
            id: panel

            // 0 below the window, 1 in place.
            property real shown: 0
            // How far the user has pulled the sheet down.
            property real dragged: 0

            objectName: "sheetPanel"
            width: popup.width
            height: popup.height - root.topGap
            y: root.topGap + dragged + (1 - shown) * (height + root.topGap)
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: OpacityMask {
                maskSource: topRounding
            }
            Presentation.isHost: true
            Presentation.onDismissRequested: root.isPresented.write(false)

            // Only the top corners are rounded: the bottom ones lie below the window.
            RoundedShape {
                id: outline

                width: panel.width
                height: panel.height + 2 * radius
                radius: 10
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

            DragHandler {
                target: null
                xAxis.enabled: false
                onActiveTranslationChanged: {
                    if (active)
                        panel.dragged = Math.max(0, activeTranslation.y);
                }
                onActiveChanged: {
                    if (active)
                        settling.stop();
                    else
                        root.endDrag();
                }
            }
        }
    }
}
