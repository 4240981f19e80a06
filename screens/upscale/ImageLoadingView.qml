pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The cover shown while an upscale runs: the background picture under a blur and two rings of
// breathing dots that turn without end. Every dot's place follows `elapsed`, the time since the
// cover came up; LoadingPattern holds the timing.
Item {
    id: root

    // Seconds since the cover came up; it runs while the cover is shown.
    property real elapsed: 0
    property bool running: true

    FrameAnimation {
        running: root.running && root.visible
        onTriggered: root.elapsed += frameTime
    }

    BackgroundImageView {
        id: background

        anchors.fill: parent
    }

    BlurView {
        anchors.fill: parent
        style: BlurMaterials.SystemUltraThinMaterial
        backdrop: background
    }

    Item {
        id: pattern

        objectName: "pattern"
        anchors.centerIn: parent
        width: 0
        height: 0
        rotation: LoadingPattern.rotation(root.elapsed)

        Repeater {
            model: LoadingPattern.dotCount

            Rectangle {
                required property int index
                readonly property point centre: LoadingPattern.dotCentre(
                                                    index, LoadingPattern.offset(index, root.elapsed))

                objectName: "outerDot" + index
                x: centre.x - width / 2
                y: centre.y - height / 2
                width: LoadingPattern.outerDotSize
                height: width
                radius: width / 2
                color: Theme.pink
            }
        }

        Repeater {
            model: LoadingPattern.dotCount

            Rectangle {
                required property int index
                readonly property point centre: LoadingPattern.dotCentre(
                                                    index, LoadingPattern.innerOffset(
                                                        LoadingPattern.offset(index, root.elapsed)))

                objectName: "innerDot" + index
                x: centre.x - width / 2
                y: centre.y - height / 2
                width: LoadingPattern.innerDotSize
                height: width
                radius: width / 2
                color: Theme.cyan
            }
        }
    }
}
