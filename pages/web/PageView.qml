pragma ComponentBehavior: Bound
import QtQuick
import QtWebEngine
import Brisvale.Pages
import Brisvale.Pages.Engine

// A web view as every page of the app uses it: the shared profile, only the certificates the
// build pins, a load stopped after the time-out (without a message), and no navigation that its
// owner does not see. A link that asks for a window of its own opens in this view, so the
// navigation it starts reaches `navigationRequested` like any other; addresses of schemes that
// Chromium does not know (which it would not report there) are refused outright.
//
// Made only from its address (a Loader's source, a component of C++), never named as a type in
// another file: naming it would load WebEngine with that file, at launch.
WebEngineView {
    id: view

    profile: WebPages.profile
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

    onNewWindowRequested: request => view.url = request.requestedUrl
    onCertificateError: error => decision.decide(error, certificates)

    WebViewCoordinator {
        id: certificates
    }

    CertificateDecision {
        id: decision
    }

    Timer {
        interval: certificates.loadTimeoutMs
        running: view.loading
        onTriggered: view.stop()
    }
}
