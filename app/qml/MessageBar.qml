import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A plain floating message bar at the bottom; lines separated by "\n".
Popup {
    id: bar
    objectName: "messageBar"
    property string text: ""
    readonly property int showMs: 4000

    width: Math.min(parent.width - 32, 480)
    x: (parent.width - width) / 2
    y: parent.height - height - 32
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 16

    function show(message) {
        text = message
        timer.restart()
        open()
    }

    Timer { id: timer; interval: bar.showMs; onTriggered: bar.close() }

    background: Rectangle { radius: 10; color: "#323232"; opacity: 0.96 }

    contentItem: Label {
        objectName: "messageBarText"
        text: bar.text
        color: "white"
        wrapMode: Text.Wrap
        font.pixelSize: 14
    }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
}
