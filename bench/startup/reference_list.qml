import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The reference: a bare Material window of the client's size with a list of
// 1000 rows, each a line of text and a line of detail.
ApplicationWindow {
    width: 400
    height: 800
    visible: true
    Material.theme: Material.Light

    header: ToolBar {
        Label {
            anchors.centerIn: parent
            text: "Reference"
            font.pixelSize: 20
        }
    }
    ListView {
        anchors.fill: parent
        model: 1000
        delegate: ItemDelegate {
            required property int index
            width: ListView.view.width
            text: "Row " + index + "\n127.0." + Math.floor(index / 256) + "." + (index % 256)
        }
    }
}
