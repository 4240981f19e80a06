import QtQuick
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Gallery

// The history tab with nothing stored, with several results, and with a result whose file is
// gone (the second newest, which leaves no cell).
Item {
    id: root

    readonly property var shots: ["empty", "several-results", "missing-file"]

    function prepare(shot: string): int {
        if (shot === "empty")
            history.storeHistory(0);
        else if (shot === "several-results")
            history.storeHistory(4);
        else
            history.storeHistory(3, 1);
        return 800;
    }

    width: 390
    height: 844

    HistoryFixture {
        id: history
    }

    HistoryTab {
        anchors.fill: parent
    }
}
