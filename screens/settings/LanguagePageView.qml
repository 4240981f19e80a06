import QtQuick
import Brisvale.Ui

// The language page in the settings tab's sheet: the storyboard's scene, made anew for every
// showing.
ViewControllerRepresentable {
    identifier: "LanguageViewController"
}
