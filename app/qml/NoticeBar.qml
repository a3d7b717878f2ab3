import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The floating notice bar: one line and a "Message" action that only closes
// it; shown for 2.5 s near the bottom of the window.
Popup {
    id: bar
    objectName: "noticeBar"
    property string text: ""

    width: DialogHost.noticeWidth
    x: (parent.width - width) / 2
    y: parent.height - height - 32
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    leftPadding: DialogHost.noticeMargin
    rightPadding: DialogHost.noticeMargin

    function show(message) {
        text = message
        timer.restart()
        open()
    }

    Timer { id: timer; interval: DialogHost.noticeShowMs; onTriggered: bar.close() }

    background: Rectangle {
        radius: DialogHost.noticeRadius
        color: "#323232"
        opacity: 0.96
    }

    contentItem: RowLayout {
        spacing: 4
        Label {
            objectName: "noticeText"
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            text: bar.text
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

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
}
