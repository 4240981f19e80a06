import QtQuick

// A page of the main screen that is made when it is first shown and kept from then on, so a
// launch makes and draws only the page on show. Pages are given by address (`source`), so that
// their QML, and the modules it imports, is read only then too.
Loader {
    active: false
    onVisibleChanged: active = active || visible
    Component.onCompleted: active = visible
}
