pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// What the client knows right now: account, tunnel, public IP, traffic and
// servers. The home skins show it until their own cards take over.
Pane {
    id: panel
    objectName: "statePanel"
    property string skinName
    readonly property DataModel model: App.model
    // The engine hands a QJsonObject to QML as a plain object; qmllint 6.4
    // has no description of QJsonObject and reports its type as missing.
    readonly property var ip: model ? model.IPInfo : ({}) // qmllint disable type
    padding: 20
    Material.elevation: 2

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Label {
            text: panel.skinName
            font.pixelSize: 22
            font.weight: Font.Medium
            Layout.alignment: Qt.AlignHCenter
        }
        Repeater {
            model: panel.model ? [
                [qsTrId("usertype"), panel.model.serviceType],
                [qsTrId("vpn_statics"), panel.model.zephyxVpnStateText.replace("ZephyxVpnState.", "")
                                        + (panel.model.vpnStatusString.length ? " " + panel.model.vpnStatusString : "")],
                [qsTrId("your_ip"), (panel.ip.ip || "-") + (panel.ip.countrycode ? " (" + panel.ip.countrycode + ")" : "")],
                [qsTrId("ip_info"), [panel.ip.country, panel.ip.subdivisions, panel.ip.city].filter(x => !!x).join(", ") || "-"],
                [qsTrId("selected"), panel.model.selectedIPMask + "  " + panel.model.selectedLocation],
                [qsTrId("server_list"), panel.model.nodeList.length],
                [qsTrId("latest_server"), panel.model.nodeLatest.length],
                [qsTrId("traff_limit_daily"), panel.model.dayStr],
                [qsTrId("reset_time"), panel.model.monStr]
            ] : []
            delegate: RowLayout {
                id: stateRow
                required property var modelData
                Layout.fillWidth: true
                Label {
                    text: stateRow.modelData[0]
                    color: Material.hintTextColor
                    Layout.preferredWidth: 110
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "value_" + stateRow.modelData[0]
                    text: String(stateRow.modelData[1])
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
