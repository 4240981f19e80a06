pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Brisvale.Ui

// A blurred copy of what lies behind, the material's wash over it and, when given, a colour
// over both. The style and the colour are taken once, when the view is made; later changes are
// not applied.
//
// The blur needs the GL scene graph; without it, or without a backdrop, the washes alone show.
Item {
    id: root

    // A BlurMaterials.Style value.
    property int style: BlurMaterials.SystemThinMaterial
    // Laid over the blur; transparent for none.
    property color color: "transparent"
    // The view is clipped to a rounded rectangle with continuous corners of this radius.
    property real cornerRadius: 0
    // What lies behind the view and is blurred. It must not hold the view itself.
    property Item backdrop: null

    readonly property int madeStyle: made.style
    readonly property color madeColor: made.color
    readonly property bool isBlurring: backdrop !== null
                                       && GraphicsInfo.api !== GraphicsInfo.Software

    // The part of the backdrop that is sampled (the view's own area and a margin for the blur
    // to reach into), and where the view's top-left corner lies on the backdrop.
    property rect sampled: Qt.rect(0, 0, 0, 0)
    property point origin: Qt.point(0, 0)

    function locate(): void {
        if (!root.isBlurring)
            return;
        const corner = root.mapToItem(root.backdrop, 0, 0);
        const margin = BlurMaterials.radius(made.style);
        const left = Math.max(corner.x - margin, 0);
        const top = Math.max(corner.y - margin, 0);
        const right = Math.min(corner.x + root.width + margin, root.backdrop.width);
        const bottom = Math.min(corner.y + root.height + margin, root.backdrop.height);
        const area = Qt.rect(left, top, Math.max(right - left, 0), Math.max(bottom - top, 0));
        if (corner.x !== root.origin.x || corner.y !== root.origin.y)
            root.origin = corner;
        if (area.x !== root.sampled.x || area.y !== root.sampled.y
                || area.width !== root.sampled.width || area.height !== root.sampled.height)
            root.sampled = area;
    }

    // Follows the view's properties until the view is complete, then keeps what they were.
    QtObject {
        id: made

        property int style: root.style
        property color color: root.color
    }

    Component.onCompleted: {
        made.style = root.style;
        made.color = root.color;
    }

    // Whatever moved since the last frame, the view finds its place on the backdrop again.
    Connections {
        target: root.Window.window
        enabled: root.isBlurring && root.visible

        function onAfterAnimating(): void {
            root.locate();
        }
    }

    Item {
        id: blurred

        anchors.fill: parent
        visible: root.isBlurring && root.sampled.width > 0 && root.sampled.height > 0
        clip: true
        layer.enabled: visible && root.cornerRadius > 0
        layer.effect: OpacityMask {
            maskSource: clipShape
        }

        ShaderEffectSource {
            id: captured

            width: root.sampled.width
            height: root.sampled.height
            sourceItem: root.backdrop
            sourceRect: root.sampled
            visible: false
        }

        FastBlur {
            x: root.sampled.x - root.origin.x
            y: root.sampled.y - root.origin.y
            width: root.sampled.width
            height: root.sampled.height
            source: captured
            radius: BlurMaterials.radius(made.style)
        }
    }

    RoundedShape {
        id: clipOutline

        anchors.fill: parent
        radius: root.cornerRadius
        color: "black"
        visible: false
    }

    ShaderEffectSource {
        id: clipShape

        anchors.fill: parent
        sourceItem: clipOutline
        visible: false
    }

    RoundedShape {
        anchors.fill: parent
        radius: root.cornerRadius
        color: BlurMaterials.wash(made.style)
    }

    RoundedShape {
        objectName: "colourWash"
        anchors.fill: parent
        radius: root.cornerRadius
        color: made.color
    }
}
