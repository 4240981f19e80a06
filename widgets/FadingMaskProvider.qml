import QtQuick

// Hands a FadingView its layer effect as a component made in QML, which the layer needs.
QtObject {
    readonly property Component mask: Component {
        FadingMask {}
    }
}
