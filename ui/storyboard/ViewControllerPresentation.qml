// Not bound: the presentations make their content with a Loader, and Qt 6.4's Loader refuses a
// component bound to the context it was declared in.
import QtQuick
import Brisvale.Ui

// How a view controller shows the controller it presents: its view as the content of a sheet or
// of a full-screen cover, while `shown` is true. Dragging the sheet away writes false as well.
Item {
    id: root

    required property Item presentedView
    required property bool fullScreen
    property bool shown: false
    readonly property bool isShown: sheet.isShown || cover.isShown

    Sheet {
        id: sheet

        isPresented: TwoWayBinding {
            value: root.shown && !root.fullScreen
            onWritten: written => root.shown = written
        }
        content: viewSlot
    }

    FullScreenCover {
        id: cover

        isPresented: TwoWayBinding {
            value: root.shown && root.fullScreen
            onWritten: written => root.shown = written
        }
        content: viewSlot
    }

    Component {
        id: viewSlot

        ViewSlot {
            // qmllint disable unqualified
            view: root.presentedView
            // qmllint enable unqualified
        }
    }
}
