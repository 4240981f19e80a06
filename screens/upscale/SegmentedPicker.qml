pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The phone's segmented control: one segment per label, the selected one in the colours of the
// segmented-control appearance. A right-to-left language puts the first segment on the right.
Item {
    id: root

    // Shown as they are.
    required property var labels
    required property int currentIndex

    signal activated(int index)

    readonly property real segmentWidth: labels.length > 0 ? width / labels.length : 0

    function segmentX(index: int): real {
        return (root.LayoutMirroring.enabled ? root.labels.length - 1 - index : index)
               * root.segmentWidth;
    }

    implicitWidth: labels.length * 60
    implicitHeight: 32

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Theme.fill
    }

    Rectangle {
        objectName: "selectedSegment"
        visible: root.currentIndex >= 0 && root.currentIndex < root.labels.length
        x: root.segmentX(root.currentIndex) + 2
        y: 2
        width: root.segmentWidth - 4
        height: root.height - 4
        radius: 7
        color: SegmentedControlAppearance.selectedSegmentTintColor
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.04)
    }

    Repeater {
        model: root.labels

        Item {
            id: segment

            required property int index
            required property string modelData
            readonly property bool isSelected: index === root.currentIndex

            objectName: "segment" + index
            x: root.segmentX(index)
            width: root.segmentWidth
            height: root.height

            // The line towards the previous segment.
            Rectangle {
                visible: segment.index > 0 && !segment.isSelected
                         && segment.index - 1 !== root.currentIndex
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 16
                color: Qt.rgba(142 / 255, 142 / 255, 147 / 255, 0.3)
            }

            Text {
                anchors.centerIn: parent
                text: segment.modelData
                color: segment.isSelected ? SegmentedControlAppearance.selectedTitleColor
                                          : Theme.primary
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: segment.isSelected ? Font.DemiBold : Font.Normal
            }

            TapHandler {
                onTapped: root.activated(segment.index)
            }
        }
    }
}
