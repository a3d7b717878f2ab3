import QtQuick
import Quarnix

// A plain floating message bar at the bottom, above a bottom bar; lines
// separated by "\n". It lives in the window's overlay but is no popup: it
// lets clicks through to what lies below.
Item {
    id: bar
    objectName: "messageBar"
    property string text: ""
    // Kept free at the bottom of the window (a bottom bar).
    property real bottomClearance: 0
    readonly property int showMs: 4000

    width: Math.min(parent.width - 32, 480)
    height: label.implicitHeight + 32
    x: (parent.width - width) / 2
    y: parent.height - height - (bottomClearance > 0 ? bottomClearance + 16 : 32)
    z: 1000
    visible: opacity > 0
    opacity: 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    function show(message) {
        text = message
        timer.restart()
        open()
    }
    function open() { opacity = 1 }
    function close() { opacity = 0 }

    Timer { id: timer; interval: bar.showMs; onTriggered: bar.close() }

    Rectangle { anchors.fill: parent; radius: 10; color: "#323232"; opacity: 0.96 }

    IsolatedLabel {
        id: label
        objectName: "messageBarText"
        x: 16
        y: 16
        width: parent.width - 32
        plainText: bar.text
        color: "white"
        wrapMode: Text.Wrap
        font.pixelSize: 14
    }
}
