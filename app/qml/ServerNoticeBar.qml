import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// The floating notice of a tap on a server row: one second; its action only
// closes it. It lives in the window's overlay, so that a rebuild of the page
// (any notification of the model) does not take it away.
Rectangle {
    id: bar
    objectName: "serverNotice"
    // Kept free at the bottom of the window (a bottom bar).
    property real bottomClearance: 0

    visible: false
    x: (parent.width - width) / 2
    y: parent.height - height - 24 - bottomClearance
    z: 1000
    height: 48
    radius: 10
    color: "#323232"

    function show(notice: serverNotice) {
        if (notice.text.length === 0)
            return
        noticeText.text = notice.text
        noticeAction.text = notice.action
        width = Math.min(notice.width, parent.width - 32)
        visible = true
        timer.restart()
    }

    Label {
        id: noticeText
        objectName: "serverNoticeText"
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: noticeAction.left
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        color: "white"
        font.family: "Roboto"
        font.pixelSize: 14
    }
    Button {
        id: noticeAction
        objectName: "serverNoticeAction"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        Material.foreground: "#82B1FF"
        onClicked: bar.visible = false
    }
    Timer {
        id: timer
        interval: 1000
        onTriggered: bar.visible = false
    }
}
