import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// Home skin ZephyxVpnExample.
Page {
    objectName: "homeSkin_ZephyxVpnExample"

    header: ToolBar {
        Material.background: App.primaryColor
        Label {
            anchors.centerIn: parent
            text: App.title
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }

    StatePanel {
        skinName: "ZephyxVpnExample"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
    }
}
