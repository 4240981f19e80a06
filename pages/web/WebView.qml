pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Pages

// One remote page inside a screen. Every change of the address loads it again; a text that is no
// valid address loads nothing. Each navigation with an address goes ahead and is printed.
Item {
    id: root

    required property string urlString

    onUrlStringChanged: coordinator.load(view.item, root.urlString)

    WebViewCoordinator {
        id: coordinator
    }

    // By its address, so that WebEngine is loaded with the first page shown, not with the screen
    // that holds one.
    Loader {
        id: view

        anchors.fill: parent
        source: "PageView.qml"
        onLoaded: {
            view.item.objectName = "webEngineView";
            coordinator.load(view.item, root.urlString);
        }
    }

    // The coordinator decides the page view's navigations; the page view is no type here.
    Binding {
        target: view.item
        property: "decider"
        value: coordinator
    }
}
