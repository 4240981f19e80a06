pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Pages

// The article page's web view, whose navigations its controller decides. Made only from its
// address, as the page view it extends.
PageView {
    id: view

    // The ArticleViewController.
    required property QtObject controller

    decider: view.controller
    // An article is a page of the app, not a browser: no history moves, reloading or page
    // source.
    onContextMenuRequested: request => request.accepted = true
}
