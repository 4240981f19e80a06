pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Pages

// One remote page inside a screen. Every change of the address loads it again; a text that is no
// valid address loads nothing. Each navigation with an address goes ahead and is printed.
Item {
    id: root

    required property string urlString

    onUrlStringChanged: coordinator.load(view, root.urlString)
    Component.onCompleted: coordinator.load(view, root.urlString)

    WebViewCoordinator {
        id: coordinator
    }

    PageView {
        id: view
        objectName: "webEngineView"
        anchors.fill: parent

        onNavigationRequested: request => {
            if (coordinator.allowsNavigation(request.url))
                request.accept();
            else
                request.reject();
        }
    }
}
