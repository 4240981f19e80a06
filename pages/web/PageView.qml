pragma ComponentBehavior: Bound
import QtQuick
import QtWebEngine
import Brisvale.Pages
import Brisvale.Pages.Engine

// A web view as every page of the app uses it: the shared profile, only the certificates the
// build pins, a load stopped after the time-out (without a message), and every navigation asked
// of `decider`. A link that asks for a window of its own opens in this view, so the navigation
// it starts is decided like any other; addresses of schemes that Chromium does not know (which
// it would not report as navigations) are refused outright.
//
// Made only from its address (a Loader's source, a component of C++), or named by a view that is
// itself made so: naming it in a file of the launch would load WebEngine with that file.
WebEngineView {
    id: view

    // Who decides this view's navigations (a NavigationDecider); without one, every navigation
    // goes ahead.
    property QtObject decider: null
    // Whether a window that the page asks for opens in this view; a view with no window to give
    // only has it decided, and nothing loads.
    property bool opensNewWindows: true

    profile: WebPages.profile
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

    onNavigationRequested: request => {
        if (coordinator.allowsNavigation(view.decider, request.url))
            request.accept();
        else
            request.reject();
    }
    onNewWindowRequested: request => {
        if (view.opensNewWindows)
            view.url = request.requestedUrl;
        else
            coordinator.allowsNavigation(view.decider, request.requestedUrl);
    }
    onCertificateError: error => decision.decide(error, coordinator)

    WebViewCoordinator {
        id: coordinator
    }

    CertificateDecision {
        id: decision
    }

    Timer {
        interval: coordinator.loadTimeoutMs
        running: view.loading
        onTriggered: view.stop()
    }
}
