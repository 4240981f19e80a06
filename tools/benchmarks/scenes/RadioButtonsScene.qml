import QtQuick
import Brisvale.Widgets

// Sixty radio buttons of 24 with border 2, in rows of six.
Grid {
    columns: 6
    spacing: 30
    padding: 20

    Repeater {
        model: 60

        RadioButton {
            width: 24
            height: 24
            borderWidth: 2
            cornerRadius: 12
        }
    }
}
