import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// Home skin FitnessApp: the flavour's frame around the tunnel and account state.
Page {
    id: skin
    objectName: "homeSkin_FitnessApp"
    readonly property var model: App.model

    header: ToolBar {
        Material.background: App.primaryColor
        Label {
            anchors.centerIn: parent
            text: App.title
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "FitnessApp"
            font.pixelSize: 22
            font.weight: Font.Medium
        }
        Label {
            objectName: "accountType"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("usertype") + ": " + (skin.model ? skin.model.serviceType : "")
        }
        Label {
            objectName: "tunnelState"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("vpn_statics") + ": " + (skin.model ? skin.model.zephyxVpnStateText.replace("ZephyxVpnState.", "") : "")
        }
    }
}
