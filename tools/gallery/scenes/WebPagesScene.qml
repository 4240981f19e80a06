import QtQuick
import Brisvale.Pages

// The web pages: the terms page in the screens' web view, light and dark; the article page; the
// in-app browser.
Item {
    id: root

    readonly property var shots: ["terms-light", "terms-dark", "article", "in-app-browser"]
    property string termsAddress

    function prepare(shot: string): int {
        const terms = webPages.webHostPage("/wellness/terms.php?lang=en");
        termsView.visible = shot.startsWith("terms");
        if (shot === "terms-light")
            root.termsAddress = terms;
        else if (shot === "terms-dark")
            root.termsAddress = terms + "&dark";
        else if (shot === "article")
            webPages.showArticle(slot, webPages.webHostPage("/wellness/privacy.php?lang=en"));
        else
            webPages.showInAppBrowser(slot, terms);
        return 3000;
    }

    width: 390
    height: 844

    WebView {
        id: termsView

        anchors.fill: parent
        urlString: root.termsAddress
    }

    Item {
        id: slot

        anchors.fill: parent
        visible: !termsView.visible
    }
}
