import QtQuick
import Brisvale.Ui

// The app's background picture, covering all of the space it is given, cropped rather than
// letterboxed.
AssetImage {
    name: "bgImage"
    fillMode: SvgImage.PreserveAspectCrop
}
