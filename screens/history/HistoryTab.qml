pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Brisvale.Screens
import Brisvale.Ui

// The second tab: every stored result, newest first, as a tall rounded picture in one column; a
// tap shows the result screen. While nothing is stored, the empty state invites a first
// upscale. Each time the page comes on screen, AppData reloads the history.
Item {
    id: root

    // How much of the page's bottom something laid over it hides (the main screen's tab bar);
    // the grid lets its last picture scroll clear of it.
    property real bottomInset: 0

    readonly property bool isEmpty: AppData.imagePairs.length === 0

    HistoryTabState {
        id: historyState

        objectName: "historyState"
        viewModel: AppData
    }

    onVisibleChanged: {
        if (visible)
            historyState.appeared();
    }
    Component.onCompleted: {
        if (visible)
            historyState.appeared();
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
        id: stack

        anchors.fill: parent

        HistoryPageLayout {
            id: pageLayout

            availableHeight: stack.height - title.y - title.height
            spacing: Theme.defaultSpacing
            showsEmptyState: root.isEmpty
            emptyStateMinimumHeight: emptyState.minimumHeight
        }

        Text {
            id: title

            objectName: "historyTitle"
            // The desktop window has no status bar above the page; this room stands in for it.
            y: Theme.defaultPadding
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("My Upscaled Images")
            color: Theme.primary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }

        // The empty state runs on under the tab bar to the page's bottom; where its content and
        // the bar do not both fit, it scrolls until its button is clear of the bar.
        Flickable {
            objectName: "emptyHistoryScroller"
            visible: root.isEmpty
            y: title.y + title.height + Theme.defaultSpacing + pageLayout.spacerHeight
               + Theme.defaultSpacing
            width: parent.width
            height: Math.max(parent.height - y, 0)
            contentHeight: emptyState.minimumHeight
            bottomMargin: root.bottomInset
            clip: true

            EmptyHistoryView {
                id: emptyState

                objectName: "emptyHistoryView"
                width: stack.width
                height: pageLayout.emptyStateHeight
            }
        }

        ListView {
            id: grid

            objectName: "historyGrid"
            y: parent.height - height
            width: parent.width
            height: pageLayout.gridHeight
            clip: true
            model: historyState
            // Cells are made two grid heights ahead in both directions, so that their pictures
            // have been decoded by the time a brisk scroll brings them into view.
            displayMarginBeginning: Math.max(2 * height, 0)
            displayMarginEnd: Math.max(2 * height, 0)
            bottomMargin: root.bottomInset
            boundsBehavior: Flickable.DragOverBounds

            T.ScrollIndicator.vertical: T.ScrollIndicator {
                id: indicator

                padding: 3
                opacity: indicator.active ? 1 : 0
                contentItem: Rectangle {
                    implicitWidth: 3
                    implicitHeight: 3
                    radius: 1.5
                    color: Qt.rgba(0, 0, 0, 0.35)
                }

                Behavior on opacity {
                    NumberAnimation {
                        duration: 250
                    }
                }
            }

            // One cell per stored pair, identified by its place in the list. A cell whose file
            // cannot be read or holds no picture takes no room.
            delegate: Item {
                id: cell

                required property int index
                property int pictureStatus: HistoryPicture.Null
                readonly property bool isShown: built.hasPicture
                                                && pictureStatus !== HistoryPicture.Error
                readonly property real topSpacing: index > 0 ? Theme.defaultSpacing : 0

                objectName: "historyCell" + index
                width: grid.width
                height: isShown ? topSpacing + 2 * Theme.defaultPadding + 200 + built.bottomPadding
                                : 0
                visible: isShown

                // Built while the page is on screen, and again at every publish of the history.
                HistoryCellState {
                    id: built

                    tabState: historyState
                    index: cell.index
                    pageShown: root.visible
                }

                PlainButton {
                    objectName: "historyPictureButton" + cell.index
                    x: Theme.defaultPadding
                    y: cell.topSpacing + Theme.defaultPadding
                    width: cell.width - 2 * Theme.defaultPadding
                    height: 200
                    contentItem: HistoryPicture {
                        objectName: "historyPicture" + cell.index
                        location: built.location
                        cornerRadius: 16
                        onStatusChanged: cell.pictureStatus = status
                    }
                    onClicked: historyState.cellTapped(cell.index)
                }
            }
        }
    }

    HistoryResultCover {
        objectName: "resultCover"
        tabState: historyState
    }
}
