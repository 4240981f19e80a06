pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Brisvale.Screens
import Brisvale.Ui

// One result: the picked photo and its enlarged version laid exactly over each other in a
// rounded area, the picked photo on the leading side of a divider that the user drags sideways
// and the enlarged image on the trailing side (in a right-to-left language the picked photo is
// right of the divider), "Download" below and the "Result" header above. The pictures themselves
// are never flipped. Shown in a full-screen cover, which its close button, Escape and "Download"
// close.
Item {
    id: root

    // The pair on show: an imagePairModel value, or null.
    required property var imagePair

    // The column of the comparison area and the button row, inside the default padding and a
    // second one at the bottom, centred in what is left.
    readonly property real contentWidth: Math.max(width - 2 * Theme.defaultPadding, 0)
    readonly property real contentHeight: Math.max(height - 3 * Theme.defaultPadding, 0)
    // The header stands this far above the column. A window wider than the phone's would let the
    // column take the whole height and push the header and its close button out of the window,
    // so the column never comes closer to the top than this.
    readonly property real headerOffset: 50
    readonly property real columnRoom: Math.max(height - 2 * Theme.defaultPadding - headerOffset, 0)
    readonly property real buttonHeight: 55
    // The area with its paddings keeps the aspect 0.7 and fits the space the button leaves.
    readonly property real paddedAreaWidth: Math.max(Math.min(
        contentWidth, (columnRoom - Theme.defaultSpacing - buttonHeight) * 0.7), 0)
    readonly property real paddedAreaHeight: paddedAreaWidth / 0.7
    readonly property real buttonWidth: Math.min(contentWidth, 400)
    readonly property real columnWidth: Math.max(paddedAreaWidth, buttonWidth)
    readonly property real columnHeight: paddedAreaHeight + Theme.defaultSpacing + buttonHeight
    readonly property real columnX: Theme.defaultPadding + (contentWidth - columnWidth) / 2
    readonly property real columnY: Math.max(
        headerOffset, Theme.defaultPadding + (contentHeight - columnHeight) / 2)

    Component.onCompleted: screenState.appear()

    ResultViewState {
        id: screenState

        objectName: "resultState"
        imagePair: root.imagePair
        areaSize: Qt.size(area.width, area.height)
        devicePixelRatio: area.Screen.devicePixelRatio
    }

    ComparisonSlider {
        id: slider

        objectName: "slider"
        mirrored: root.LayoutMirroring.enabled
    }

    Connections {
        target: UpscaledImageSaver

        function onDismissRequested(): void {
            root.Presentation.dismiss();
        }
    }

    BackgroundImageView {
        anchors.fill: parent
    }

    Item {
        id: area

        property bool appeared: false

        // The divider goes to the middle once, before the first frame in which the area has its
        // size; when the window is resized later it keeps its share of the width.
        function appearOnScreen(): void {
            if (width <= 0 || height <= 0)
                return;
            appeared = true;
            slider.setupSlider(width, height);
        }

        function resize(): void {
            if (appeared)
                slider.resizeSlider(width, height);
        }

        objectName: "comparisonArea"
        x: root.columnX + (root.columnWidth - root.paddedAreaWidth) / 2 + Theme.defaultPadding
        y: root.columnY + Theme.defaultPadding
        width: Math.max(root.paddedAreaWidth - 2 * Theme.defaultPadding, 0)
        height: Math.max(root.paddedAreaHeight - 2 * Theme.defaultPadding - 28, 0)
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: areaShape
        }
        onWidthChanged: resize()
        onHeightChanged: resize()

        Connections {
            target: area.Window.window
            enabled: !area.appeared

            function onAfterAnimating(): void {
                area.appearOnScreen();
            }
        }

        ResultPicture {
            objectName: "originalPicture"
            anchors.fill: parent
            visible: screenState.hasOriginalImage
            source: screenState.originalImageSource
        }

        Rectangle {
            objectName: "originalPlaceholder"
            anchors.fill: parent
            visible: !screenState.isLoading && !screenState.hasOriginalImage
            color: Theme.hex("#8E8E93")

            Text {
                anchors.centerIn: parent
                text: qsTr("404")
                color: Theme.primary
                font.family: Theme.fontFamily
                font.pixelSize: 17
            }
        }

        // Only the slider's part of the enlarged image shows, beside the divider.
        Item {
            objectName: "upscaledStrip"
            x: slider.maskX
            width: Math.min(slider.maskWidth, parent.width)
            height: parent.height
            clip: true
            visible: screenState.hasUpscaledImage

            ResultPicture {
                objectName: "upscaledPicture"
                x: -parent.x
                width: area.width
                height: area.height
                source: screenState.upscaledImageSource
            }
        }

        Rectangle {
            objectName: "upscaledPlaceholder"
            anchors.fill: parent
            visible: !screenState.isLoading && !screenState.hasUpscaledImage
            color: Qt.rgba(Theme.systemRed.r, Theme.systemRed.g, Theme.systemRed.b, 0.5)

            Text {
                anchors.centerIn: parent
                text: qsTr("404")
                color: Theme.systemBlue
                font.family: Theme.fontFamily
                font.pixelSize: 17
            }
        }

        ComparisonDividerView {
            objectName: "divider"
            x: slider.location.x - width / 2
            y: slider.location.y - height / 2
            height: area.height
            handleSide: slider.sliderWidth
        }

        // A drag counts only when it begins on the divider; the slider decides.
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => slider.beginDrag(Qt.point(mouse.x, mouse.y))
            onPositionChanged: mouse => slider.moveDrag(Qt.point(mouse.x, mouse.y))
            onReleased: slider.endDrag()
            onCanceled: slider.endDrag()
        }
    }

    RoundedShape {
        id: areaOutline

        width: area.width
        height: area.height
        radius: 16
        color: "black"
        visible: false
    }

    ShaderEffectSource {
        id: areaShape

        width: area.width
        height: area.height
        sourceItem: areaOutline
        visible: false
    }

    PlainButton {
        objectName: "downloadButton"
        x: root.columnX + (root.columnWidth - width) / 2
        y: root.columnY + root.paddedAreaHeight + Theme.defaultSpacing
        width: root.buttonWidth
        height: root.buttonHeight
        contentItem: Item {
            CustomGradientRoundedRectangle {
                anchors.fill: parent
                cornerRadius: 16
            }

            SymbolLabel {
                anchors.centerIn: parent
                systemName: "square.and.arrow.down"
                text: qsTr("Download")
            }
        }
        onClicked: screenState.saveUpscaledImageToPhotos()
    }

    NavHeaderView {
        id: header

        objectName: "resultHeader"
        x: root.columnX
        y: root.columnY - root.headerOffset
        width: root.columnWidth
        title: "Result"
        showDismissButton: true
    }

    // Escape does what the close button does, as desktop windows are used to.
    Shortcut {
        sequence: "Escape"
        onActivated: header.dismiss()
    }
}
