import QtQuick
import QtWebEngine

// A plain WebEngineView with Qt's defaults, made when it is asked to show a page. It trusts the
// local host's certificate without checking, which is fine for a measurement only.
Item {
    id: scene

    property string address

    Loader {
        anchors.fill: parent
        active: scene.address !== ""
        sourceComponent: WebEngineView {
            objectName: "webEngineView"
            url: scene.address
            onCertificateError: error => error.acceptCertificate()
        }
    }
}
