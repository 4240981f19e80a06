pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// A full-screen cover, as on the phone: it slides up over the whole window while the bound value
// is true and slides away when it turns false; only its content can close it, with
// Presentation.dismiss(), which writes false back. The content is made anew for every showing.
SlideUpPresentation {
    panelObjectName: "coverPanel"
}
