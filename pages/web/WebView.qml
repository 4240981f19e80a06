pragma ComponentBehavior: Bound
import QtQuick
import QtWebEngine
import Brisvale.Pages

// One remote page inside a screen. Every change of the address loads it again; a text that is no
// valid address loads nothing. Each navigation with an address goes ahead and is printed; a load
// still running after the time-out is stopped, without a message.
Item {
    id: root

    required property string urlString

    onUrlStringChanged: coordinator.load(view, root.urlString)
    Component.onCompleted: coordinator.load(view, root.urlString)

    WebViewCoordinator {
        id: coordinator
    }

    WebEngineView {
        id: view
        objectName: "webEngineView"
        anchors.fill: parent
        profile: WebPages.profile

        onNavigationRequested: request => {
            if (coordinator.allowsNavigation(request.url))
                request.accept();
            else
                request.reject();
        }
        // A link that asks for a window of its own opens here; the navigation that this starts
        // is decided like any other.
        onNewWindowRequested: request => view.url = request.requestedUrl
        onCertificateError: error => coordinator.decideCertificate(error)
    }

    Timer {
        interval: coordinator.loadTimeoutMs
        running: view.loading
        onTriggered: view.stop()
    }
}
