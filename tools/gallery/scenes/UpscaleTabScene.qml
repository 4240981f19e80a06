import QtQuick
import Brisvale.Screens
import Brisvale.Ui
import Brisvale.Gallery

// The upscale tab with no photo, with a photo picked, while an upscale runs (under the loading
// cover) and after one failed.
Item {
    readonly property var shots: ["no-image", "image-picked", "fetching", "failed"]

    function prepare(shot: string): int {
        if (shot === "failed") {
            gallery.dropUpscaleService();
            return 1400;
        }
        road.setPhotoPicked(shot !== "no-image");
        if (shot === "fetching") {
            gallery.startUnansweredUpscale();
            return 800;
        }
        return 300;
    }

    width: 390
    height: 844

    UpscaleRoadFixture {
        id: road
    }

    UpscaleTab {
        anchors.fill: parent
    }
}
