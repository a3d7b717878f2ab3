import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// The app bar of the ZephyxVpnExample skin: transparent over the gradient,
// the menu at the leading edge, the title, and the share action.
ToolBar {
    id: bar
    objectName: "exampleAppBar"

    property real unit: 1
    signal menuTapped()

    Material.background: "transparent"
    Material.elevation: 0
    Material.foreground: "white"
    height: 60

    ToolButton {
        id: menu
        objectName: "exampleMenu"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        height: 52
        icon.source: "qrc:/assets/zephyx_vpn_example/icon-menu.png"
        icon.color: "white"
        icon.width: 26
        icon.height: 26
        onClicked: bar.menuTapped()
    }

    Label {
        objectName: "exampleTitle"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * Math.max(menu.width, share.width) - 16)
        text: ExampleSkin.title
        color: "white"
        font.family: "Montserrat"
        font.weight: Font.Bold
        font.pixelSize: Math.round(22 * bar.unit)
        // Between wide actions (long translations) the title shrinks first.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 14
        elide: Text.ElideRight
    }

    ToolButton {
        id: share
        objectName: "exampleShare"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        height: 56
        width: Math.max(56, implicitContentWidth + 12)
        contentItem: Column {
            spacing: 2
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/assets/zephyx_vpn_example/icon-share.png"
                sourceSize.width: 44
                sourceSize.height: 44
                width: 22
                height: 22
                opacity: 0.9
            }
            Label {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("share_app")
                color: "white"
                opacity: 0.9
                font.pixelSize: 11
            }
        }
        onClicked: {
            const origin = share.mapToItem(null, 0, 0)
            ExampleSkin.share(origin.x, origin.y, share.width, share.height)
        }
    }
}
