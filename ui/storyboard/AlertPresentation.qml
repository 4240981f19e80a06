pragma ComponentBehavior: Bound
import QtQuick
import Brisvale.Ui

// How a view controller shows an alert controller: the screens' Alert with one button per
// action, while `shown` is true. A button closes it and reports its index.
Item {
    id: root

    required property string title
    required property string message
    required property var actionTitles
    required property var actionRoles
    property bool shown: false
    readonly property bool isShown: alert.isShown

    signal actionTriggered(int index)

    Component.onCompleted: {
        const made = [];
        for (let i = 0; i < root.actionTitles.length; ++i) {
            const button = buttonMaker.createObject(root, {
                text: root.actionTitles[i],
                role: root.actionRoles[i],
                index: i
            });
            made.push(button);
        }
        alert.buttons = made;
    }

    Alert {
        id: alert

        isPresented: TwoWayBinding {
            target: root
            property: "shown"
        }
        title: root.title
        message: root.message
    }

    Component {
        id: buttonMaker

        AlertButton {
            required property int index

            onTriggered: root.actionTriggered(index)
        }
    }
}
