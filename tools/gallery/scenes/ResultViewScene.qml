// Not bound: Qt 6.4's Loader refuses a component bound to the context it was declared in.
import QtQuick
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Gallery

// The result screen with both pictures, and with both files gone.
Item {
    id: root

    property var pair: null
    readonly property var shots: ["images", "missing-files"]

    function prepare(shot: string): int {
        screen.active = false;
        root.pair = road.makePair(shot === "images");
        screen.active = true;
        return 1000;
    }

    width: 390
    height: 844

    UpscaleRoadFixture {
        id: road
    }

    Loader {
        id: screen

        anchors.fill: parent
        active: false
        sourceComponent: ResultView {
            imagePair: root.pair
        }
    }
}
