import QtQuick
import Qt5Compat.GraphicalEffects
import Brisvale.Widgets

// The layer effect of a FadingView: the view's picture through its gradient's alpha.
OpacityMask {
    id: mask

    readonly property FadingView view: (source as ShaderEffectSource)?.sourceItem as FadingView

    maskSource: gradientMask

    LinearGradient {
        id: gradientMask

        width: mask.width
        height: mask.height
        visible: false
        start: mask.view ? Qt.point(mask.view.startPoint.x * width, mask.view.startPoint.y * height)
                         : Qt.point(0, 0)
        end: mask.view ? Qt.point(mask.view.endPoint.x * width, mask.view.endPoint.y * height)
                       : Qt.point(0, height)
        gradient: Gradient {
            GradientStop {
                position: mask.view ? mask.view.startLocation : 0
                color: mask.view ? mask.view.startColor : "transparent"
            }
            GradientStop {
                position: mask.view ? mask.view.endLocation : 1
                color: mask.view ? mask.view.endColor : "black"
            }
        }
    }
}
