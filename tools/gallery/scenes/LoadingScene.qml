import QtQuick
import Brisvale.Screens
import Brisvale.Ui

// The loading cover when it comes up and after a while.
Item {
    readonly property var shots: ["start", "after-1.25s", "after-3.7s"]

    function prepare(shot: string): int {
        cover.elapsed = shot === "start" ? 0 : Number(shot.slice(6, -1));
        return 0;
    }

    width: 390
    height: 844

    ImageLoadingView {
        id: cover

        anchors.fill: parent
        running: false
    }
}
