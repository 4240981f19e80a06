// Not bound: the presentations make their content with a Loader, and Qt 6.4's Loader refuses a
// component bound to the context it was declared in.
import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The first tab: the image area (the picked photo in a rounded preview, or the dashed area that
// opens the photo picker), the upscale button and the row that opens the scale picker; over it
// the loading cover while an upscale runs, the result screen when one arrives and "Error" when
// one fails. UpscaleTabState holds its decisions.
Item {
    id: root

    // How much of the page's bottom something laid over it hides (the main screen's tab bar).
    property real bottomInset: 0

    readonly property real buttonHeight: 55
    readonly property real parametersRowHeight: 87
    // The 56 below the column leave the phone's floating bar its room over the bottom safe
    // area; the desktop has no safe area, so where the bar reaches higher the column ends
    // above the bar instead, so that the parameters card never lies under it.
    readonly property real columnBottomPadding: 12 + Math.max(56, bottomInset)

    UpscaleTabState {
        id: tabState

        objectName: "tabActions"
        viewModel: AppData
    }

    BackgroundImageView {
        id: background

        anchors.fill: parent
    }

    Item {
        id: column

        x: 12
        y: 12
        width: Math.max(root.width - 24, 0)
        height: Math.max(root.height - 12 - root.columnBottomPadding, 0)

        Item {
            id: imageArea

            objectName: "imageArea"
            width: parent.width
            height: Math.max(parent.height - 2 * Theme.defaultSpacing - root.buttonHeight
                             - root.parametersRowHeight, 0)

            ImageBoxView {
                anchors.fill: parent
                backdrop: background
            }

            ImageSelectionHeaderView {
                id: header

                width: parent.width
            }

            Item {
                id: imageSlot

                y: header.height + Theme.defaultSpacing
                width: parent.width
                height: Math.max(parent.height - y, 0)

                PlainButton {
                    objectName: "selectButton"
                    anchors.fill: parent
                    visible: !AppData.hasSelectedImage
                    enabled: tabState.isSelectButtonEnabled
                    contentItem: Item {
                        DashedBorderRectangleView {
                            anchors.fill: parent
                            anchors.margins: Theme.defaultPadding
                        }

                        SelectImageFromGalleryOverlayView {
                            anchors.centerIn: parent
                        }
                    }
                    onClicked: tabState.selectButtonTapped()
                }

                Item {
                    id: preview

                    objectName: "preview"
                    anchors.fill: parent
                    visible: AppData.hasSelectedImage

                    ResultPicture {
                        id: picked

                        objectName: "pickedImage"
                        x: 20
                        y: 20
                        width: Math.max(parent.width - 40, 0)
                        height: Math.max(parent.height - 40, 0)
                        cornerRadius: 16
                        source: tabState.selectedImageSource
                    }

                    PlainButton {
                        objectName: "clearControl"
                        // In the picture's trailing corner.
                        anchors.right: parent.right
                        anchors.rightMargin: 32
                        y: 28
                        width: 28
                        height: 28
                        visible: tabState.showsClearControl
                        contentItem: Item {
                            BlurView {
                                anchors.fill: parent
                                style: BlurMaterials.SystemThinMaterial
                                cornerRadius: 4
                                backdrop: picked
                            }

                            SymbolImage {
                                anchors.centerIn: parent
                                height: 16
                                width: height * aspectRatio
                                systemName: "trash"
                                color: Theme.primary
                            }
                        }
                        onClicked: tabState.clearControlTapped()
                    }
                }
            }
        }

        PlainButton {
            objectName: "upscaleButton"
            y: imageArea.height + Theme.defaultSpacing
            width: parent.width
            height: root.buttonHeight
            enabled: tabState.isUpscaleButtonEnabled
            contentItem: Item {
                BlurView {
                    objectName: "upscaleButtonFrosted"
                    anchors.fill: parent
                    visible: !AppData.hasSelectedImage
                    style: BlurMaterials.SystemUltraThinMaterial
                    color: Qt.rgba(1, 1, 1, 0.6)
                    cornerRadius: 16
                    backdrop: background
                }

                CustomGradientRoundedRectangle {
                    objectName: "upscaleButtonGradient"
                    anchors.fill: parent
                    visible: AppData.hasSelectedImage
                    cornerRadius: 16
                }

                SymbolLabel {
                    objectName: "upscaleButtonLabel"
                    anchors.centerIn: parent
                    systemName: "wand.and.stars"
                    text: AppData.hasSelectedImage ? qsTr("Upscale an image")
                                                   : qsTr("Upload an image to upscale")
                    busy: AppData.isFetchingImage
                }
            }
            onClicked: tabState.upscaleButtonTapped()
        }

        PlainButton {
            objectName: "parametersButton"
            // At the leading edge.
            anchors.left: parent.left
            y: imageArea.height + 2 * Theme.defaultSpacing + root.buttonHeight
            width: 200
            height: root.parametersRowHeight
            contentItem: AdvancedParametersView {
                backdrop: background
            }
            onClicked: tabState.parametersRowTapped()
        }
    }

    FullScreenCover {
        objectName: "loadingCover"
        // Nothing in the cover closes it; AppData takes it down when the upscale ends.
        isPresented: TwoWayBinding {
            value: AppData.isFetchingImage
        }
        content: Component {
            ImageLoadingView {}
        }
    }

    FullScreenCover {
        objectName: "resultCover"
        isPresented: TwoWayBinding {
            target: tabState
            property: "isResultPresented"
        }
        // By address, so that the result screen's QML and the effects it imports are read when a
        // result first shows, not at launch.
        content: Component {
            Loader {
                Component.onCompleted: setSource("../result/ResultView.qml", {
                    imagePair: Qt.binding(() => AppData.resultImagePair)
                })
            }
        }
        onIsShownChanged: {
            if (isShown)
                tabState.resultScreenAppeared();
        }
    }

    ImagePickerSheet {
        objectName: "imagePickerSheet"
        isPresented: TwoWayBinding {
            target: tabState
            property: "isImagePickerPresented"
        }
    }

    Sheet {
        objectName: "changeParametersSheet"
        presentationBackground: "transparent"
        isPresented: TwoWayBinding {
            target: tabState
            property: "isChangeParametersViewPresented"
        }
        content: Component {
            ChangeParametersView {
                // qmllint disable unqualified
                // The content's context is this file's, so the id is found when the sheet makes
                // it.
                backdrop: background
                // qmllint enable unqualified
            }
        }
    }

    Alert {
        objectName: "errorAlert"
        isPresented: TwoWayBinding {
            target: tabState
            property: "isErrorAlertPresented"
        }
        title: qsTr("Error")
        message: tabState.errorMessage

        AlertButton {
            text: qsTr("OK")
        }
    }

    // Saving a result, from this tab or the history, may need the person's permission first.
    PhotoAccessAlert {}
}
