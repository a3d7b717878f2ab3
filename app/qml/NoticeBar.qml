import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The floating notice bar: one line and a "Message" action that only closes
// it; shown for 2.5 s near the bottom of the window, above a bottom bar. It
// lives in the window's overlay but is no popup: only its action takes
// clicks, the rest of it lets them through to what lies below.
Item {
    id: bar
    objectName: "noticeBar"
    property string text: ""
    // Kept free at the bottom of the window (a bottom bar).
    property real bottomClearance: 0

    width: DialogHost.noticeWidth
    height: row.implicitHeight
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

    Timer { id: timer; interval: DialogHost.noticeShowMs; onTriggered: bar.close() }

    Rectangle {
        anchors.fill: parent
        radius: DialogHost.noticeRadius
        color: "#323232"
        opacity: 0.96
    }

    RowLayout {
        id: row
        x: DialogHost.noticeMargin
        width: parent.width - 2 * DialogHost.noticeMargin
        spacing: 4
        IsolatedLabel {
            objectName: "noticeText"
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            plainText: bar.text
            color: "white"
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
        }
        Button {
            objectName: "noticeAction"
            flat: true
            text: qsTrId("message")
            Material.foreground: "#FFB74D"
            font.pixelSize: 13
            font.capitalization: Font.MixedCase
            onClicked: bar.close()
        }
    }
}
