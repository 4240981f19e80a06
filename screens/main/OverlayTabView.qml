pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The floating tab bar: a frosted rounded bar, 76 high, with one button per tab. A tap selects
// its tab, also when it is selected already, and gives a selection haptic.
Item {
    id: root

    // The index of the selected item, read and written.
    required property TwoWayBinding tabSelection
    // Each item is { image: asset name, title: caption }; its index selects it.
    required property var tabBarItems
    // What lies behind the bar, for its blur.
    property Item backdrop: null

    readonly property int selection: Number(tabSelection.value)
    readonly property real barHeight: 76

    implicitWidth: 2 * Theme.defaultPadding + items.implicitWidth
    implicitHeight: Math.max(barHeight, items.implicitHeight)

    BlurView {
        id: bar

        objectName: "bar"
        x: Theme.defaultPadding
        width: root.width - 2 * Theme.defaultPadding
        height: root.barHeight
        anchors.verticalCenter: parent.verticalCenter
        style: BlurMaterials.SystemThinMaterial
        color: Qt.rgba(1, 1, 1, 0.6)
        cornerRadius: 16
        backdrop: root.backdrop
    }

    Item {
        id: items

        readonly property int count: root.tabBarItems.length
        readonly property real itemWidth: count > 0
                                          ? (width - (count - 1) * Theme.defaultSpacing) / count
                                          : 0

        x: Theme.defaultPadding
        width: root.width - 2 * Theme.defaultPadding
        height: implicitHeight
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: buttons.count > 0 ? buttons.itemAt(0).implicitHeight : 0

        Repeater {
            id: buttons

            model: root.tabBarItems

            PlainButton {
                id: button

                required property int index
                required property var modelData

                objectName: "tabButton" + index
                // A right-to-left language puts the first tab on the right.
                x: (LayoutMirroring.enabled ? items.count - 1 - index : index)
                   * (items.itemWidth + Theme.defaultSpacing)
                width: items.itemWidth
                height: items.height
                contentItem: TabBarItemView {
                    isSelected: button.index === root.selection
                    image: button.modelData.image
                    title: button.modelData.title
                }
                onClicked: {
                    root.tabSelection.write(index);
                    Haptics.selectionChanged();
                }
            }
        }
    }
}
