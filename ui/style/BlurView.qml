pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// A blurred copy of what lies behind, the material's wash over it and, when given, a colour
// over both. The style and the colour are taken once, when the view is made; later changes are
// not applied.
//
// A backdrop that is a picture (a PictureItem) is blurred once, small, on the processor; any
// other backdrop is blurred by the renderer every frame, which needs the GL scene graph.
// Without a backdrop, or without the GL scene graph behind anything but a picture, the washes
// alone show.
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
    readonly property bool isBlurring: pictureBlur.blursPicture || isBlurringLive
    // The renderer blurs the backdrop: it is not a picture.
    readonly property bool isBlurringLive: backdrop !== null && !pictureBlur.blursPicture
                                           && GraphicsInfo.api !== GraphicsInfo.Software

    // The part of the backdrop that is sampled (the view's own area and a margin for the blur
    // to reach into), and where the view's top-left corner lies on the backdrop.
    property rect sampled: Qt.rect(0, 0, 0, 0)
    property point origin: Qt.point(0, 0)

    function locate(): void {
        if (!root.isBlurring)
            return;
        const corner = root.mapToItem(root.backdrop, 0, 0);
        const margin = root.radius;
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

    // The backdrop is blurred at a reduced resolution, in two passes: across into a small layer,
    // then down straight into the view through the rounded outline. The resolution is chosen so
    // that the blur's standard deviation, a third of its radius, is 1.5 texels, and each pass
    // takes five taps: few layers and short shaders keep it light to draw and quick to compile,
    // so it is there in the window's first frame.
    readonly property real radius: BlurMaterials.radius(made.style)
    readonly property real reduction: Math.max(radius / 4.5, 1)

    ShaderEffectSource {
        id: captured

        width: root.sampled.width
        height: root.sampled.height
        sourceItem: blurred.visible ? root.backdrop : null
        sourceRect: root.sampled
        // Twice the blur's resolution: each tap of the first pass falls between four of these
        // pixels and averages them, so what moves behind the view does not crawl.
        textureSize.width: 2 * Math.ceil(width / root.reduction)
        textureSize.height: 2 * Math.ceil(height / root.reduction)
        visible: false
    }

    ShaderEffect {
        id: across

        readonly property ShaderEffectSource source: captured
        readonly property point texelStep:
            Qt.point(2 / Math.max(captured.textureSize.width, 1), 0)

        width: root.sampled.width
        height: root.sampled.height
        visible: blurred.visible
        fragmentShader: "shaders/blur.frag.qsb"
    }

    ShaderEffectSource {
        id: acrossBlurred

        sourceItem: blurred.visible ? across : null
        hideSource: true
        textureSize.width: captured.textureSize.width / 2
        textureSize.height: captured.textureSize.height / 2
        visible: false
    }

    ShaderEffect {
        id: blurred

        readonly property ShaderEffectSource source: acrossBlurred
        readonly property ShaderEffectSource mask: clipShape
        readonly property point texelStep:
            Qt.point(0, 2 / Math.max(captured.textureSize.height, 1))
        // Where the view lies on the blurred part of the backdrop.
        readonly property rect area: Qt.rect(
            (root.origin.x - root.sampled.x) / Math.max(root.sampled.width, 1),
            (root.origin.y - root.sampled.y) / Math.max(root.sampled.height, 1),
            root.width / Math.max(root.sampled.width, 1),
            root.height / Math.max(root.sampled.height, 1))

        anchors.fill: parent
        visible: root.isBlurringLive && root.sampled.width > 0 && root.sampled.height > 0
        fragmentShader: "shaders/maskedblur.frag.qsb"
    }

    PictureBlur {
        id: pictureBlur

        anchors.fill: parent
        backdrop: root.backdrop
        radius: root.radius
        cornerRadius: root.cornerRadius
        origin: root.origin
        visible: blursPicture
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
        sourceItem: blurred.visible ? clipOutline : null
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
