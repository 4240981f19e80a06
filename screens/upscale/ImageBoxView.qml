import QtQuick
import Brisvale.Ui

// The frosted box behind the image area: white at 60 % over a thin blur, 16-point corners. It
// fills the space it is given.
BlurView {
    style: BlurMaterials.SystemUltraThinMaterial
    color: Qt.rgba(1, 1, 1, 0.6)
    cornerRadius: 16
}
