import QtQuick
import QtQuick.Controls
import Quarnix

// The status line under the button: the tunnel's state and time while it is
// on, else a hint, or the refer-code prompt with its link. Redrawn once a
// second while the tunnel is not at rest.
Column {
    id: status
    spacing: 2

    Timer {
        interval: 1000
        repeat: true
        running: status.visible && Kavrin.glowing
        onTriggered: Kavrin.tick()
    }

    Label {
        objectName: "kavrinStatus"
        textFormat: Text.PlainText
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Kavrin.statusText
        font.pixelSize: 15
        font.bold: Kavrin.statusBold
        color: "#0288D1"
    }
    Label {
        objectName: "kavrinReferLink"
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        visible: Kavrin.referLink.length > 0
        text: Kavrin.referLink
        font.pixelSize: 15
        font.bold: true
        color: "#2570FC"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            cursorShape: Qt.PointingHandCursor
            onClicked: Kavrin.referCode()
        }
    }
}
