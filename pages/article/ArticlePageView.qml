pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Pages

// The article page's web view, whose navigations its controller decides. Made only from its
// address, as the page view it extends.
PageView {
    id: view

    // The ArticleViewController.
    required property QtObject controller

    onNavigationRequested: request => view.controller.decideNavigation(request)
}
