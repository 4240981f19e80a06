pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// A blur over a white picture with a thick dashed black line along its edges, and the
// processor's blur of it alone, hidden until a test places it. The picture is blurred by the
// renderer while the backdrop is the item holding it, and once on the processor when it is the
// picture itself.
Item {
    Item {
        id: holder

        objectName: "holder"
        anchors.fill: parent

        RoundedShape {
            objectName: "picture"
            anchors.fill: parent
            radius: 60
            color: "white"
            strokeColor: "black"
            strokeWidth: 24
            dashPattern: [30, 20]
        }
    }

    PictureBlur {
        objectName: "pictureBlur"
        visible: false
    }

    BlurView {
        objectName: "blur"
        style: BlurMaterials.SystemThinMaterial
        backdrop: holder
    }
}
