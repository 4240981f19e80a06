import QtQuick
import Brisvale.Ui

// A dashed black outline with 16-point continuous corners: a 1-point line, 15 drawn and 15 left
// out, kept entirely inside the space it is given.
RoundedShape {
    radius: 16
    strokeColor: "black"
    strokeWidth: 1
    dashPattern: [15]
}
