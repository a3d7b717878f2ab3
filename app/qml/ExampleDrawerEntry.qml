import QtQuick
import QtQuick.Controls

// One action of the drawer: an icon and its text, shown as it is (an "&"
// in a translation is no shortcut mark).
ItemDelegate {
    id: entry

    property string iconName

    height: 52
    leftPadding: 20
    rightPadding: 16

    contentItem: Row {
        spacing: 28
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: "qrc:/assets/zephyx_vpn_example/icon-" + entry.iconName + ".png"
            sourceSize.width: 48
            sourceSize.height: 48
        }
        Label {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 52
            text: entry.text
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: "#212121"
            font.pixelSize: 15
        }
    }
}
