import QtQuick

// A layer's effect that keeps its item only where `maskSource` is opaque, for outlines that
// clipping cannot make (rounded corners). Our own rather than an effects library's: compiling
// that library's QML costs a launch about 8 MiB.
ShaderEffect {
    // The layer of the item that the effect is set on.
    property var source
    // The outline, as a texture provider of the item's size (a hidden ShaderEffectSource).
    required property var maskSource

    // Resolved here: a relative address would be taken from the file that declares the effect.
    fragmentShader: Qt.resolvedUrl("shaders/alphamask.frag.qsb")
}
