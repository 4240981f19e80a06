pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// A sheet, as on the phone: it slides up from the bottom over a dimmed window while the bound
// value is true, and slides away when it turns false. Dragging the sheet down far enough
// closes it; closing it in any way writes false back. Its content is made anew for every
// showing and closes the sheet with Presentation.dismiss().
SlideUpPresentation {
    id: root

    readonly property real closingDistance: panelHeight / 4

    function endDrag(): void {
        if (root.dragOffset > root.closingDistance)
            root.isPresented.write(false);
        if (root.wanted)
            settling.start();
    }

    panelObjectName: "sheetPanel"
    topGap: 56
    topCornerRadius: 10
    dimming: 0.2

    NumberAnimation {
        id: settling

        target: root
        property: "dragOffset"
        to: 0
        duration: 250
        easing.type: Easing.OutCubic
    }

    DragHandler {
        target: null
        xAxis.enabled: false
        onActiveTranslationChanged: {
            if (active)
                root.dragOffset = Math.max(0, activeTranslation.y);
        }
        onActiveChanged: {
            if (active)
                settling.stop();
            else
                root.endDrag();
        }
    }
}
