pragma ComponentBehavior: Bound
import QtQuick
import QtWebEngine
import Brisvale.Pages

// The view of the app's own page: every navigation is answered by the page host, scripts report
// their outcome back to it, and the history never moves by a mouse button or a key. Made only
// from its address, as the page view it extends.
PageView {
    id: view

    required property PreferencesViewController controller

    // Runs an already wrapped script; its JSON outcome goes back to the host.
    function evaluate(script: string) {
        view.runJavaScript(script, result => view.controller.reportScriptResult(result));
    }

    decider: view.controller
    // The page has no window to give: the request is decided and nothing opens.
    opensNewWindows: false
    settings.localContentCanAccessFileUrls: true
    settings.showScrollBars: false
    // A tapped link of a scheme that Chromium does not know still reaches the bridge, which
    // decides it as any other; the host never lets such an address leave for the desktop.
    settings.unknownUrlSchemePolicy: WebEngineSettings.AllowUnknownUrlSchemesFromUserInteraction

    onLoadingChanged: loadingInfo => {
        if (loadingInfo.status !== WebEngineView.LoadStartedStatus)
            view.controller.loadFinished(loadingInfo.url,
                                         loadingInfo.status === WebEngineView.LoadSucceededStatus,
                                         loadingInfo.isErrorPage);
    }
    // The page is the app's, not a browser's: no history moves, reloading or page source.
    onContextMenuRequested: request => request.accepted = true

    Component.onCompleted: {
        const viewport = WebEngine.script();
        viewport.name = "viewport";
        viewport.sourceCode = view.controller.viewportScript;
        viewport.injectionPoint = WebEngineScript.DocumentReady;
        viewport.runsOnSubFrames = false;
        view.userScripts.insert(viewport);
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton | Qt.ForwardButton
    }

    Shortcut {
        sequences: ["Alt+Left", "Alt+Right"]
        enabled: view.visible
        onActivated: {}
    }
}
