import QtQuick
import Brisvale.Pages

// The language page in the settings tab's sheet, made anew for every showing, with its close
// controls and the stored list shown before the fresh one arrives.
LanguageViewControllerRepresentable {
}
