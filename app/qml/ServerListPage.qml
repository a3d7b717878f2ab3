pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The server list page: the free servers apart from the VIP ones, each row
// with its flag, medals, masked address, latency and place, and the refresh
// of the node list. A tap on a usable row closes the page with its address;
// the back button and the back key close it without a choice.
Page {
    id: page
    objectName: "serverListPage"
    font.family: "Roboto"
    focus: true

    readonly property int maxColumnWidth: 560

    Keys.onBackPressed: Kavrin.closeServerList("")
    Keys.onEscapePressed: Kavrin.closeServerList("")
    Component.onCompleted: {
        page.forceActiveFocus()
        ServerList.pageBuilt()
    }

    background: Rectangle { color: "#F4F7FC" }

    header: ToolBar {
        height: 56
        Material.background: "white"
        Material.elevation: 0
        background: Rectangle {
            color: "white"
            BarShadow {}
        }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "serverListBack"
                contentItem: Item {
                    implicitWidth: 24; implicitHeight: 24
                    KavrinIcon { anchors.centerIn: parent; name: "back"; color: "#17262A"; mirrored: App.rightToLeft }
                }
                onClicked: Kavrin.closeServerList("")
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: ServerList.title
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: "#17262A"
            }
            Item {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                BusyIndicator {
                    objectName: "serverListBusy"
                    anchors.centerIn: parent
                    width: 32; height: 32
                    running: ServerList.refreshing
                    visible: running
                }
                ToolButton {
                    objectName: "serverListRefresh"
                    anchors.fill: parent
                    visible: !ServerList.refreshing
                    ToolTip.text: ServerList.refreshTip
                    ToolTip.visible: hovered
                    contentItem: Item {
                        implicitWidth: 24; implicitHeight: 24
                        KavrinIcon { anchors.centerIn: parent; name: "refresh"; color: "#2570FC" }
                    }
                    onClicked: ServerList.refresh()
                }
            }
        }
    }

    component Heading: Label {
        property string lead
        property string rest
        width: parent ? parent.width : 0
        // Start-aligned whatever script the text begins with (mirrored right to left).
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        font.pixelSize: 15
        color: "#34405A"
        text: "<b>" + lead + "</b>" + rest.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/  /g, "&nbsp; ")
    }

    component Rows: Column {
        id: rows
        property var entries: []
        width: parent ? parent.width : 0
        spacing: 8
        Repeater {
            model: rows.entries
            ServerItemView {
                required property serverRow modelData
                required property int index
                objectName: "serverListRow_" + modelData.address
                width: rows.width
                text: modelData.text
                flagSource: modelData.flagSource
                iconKind: modelData.selected ? "selected" : modelData.usable ? "usable" : "locked"
                dimmed: !modelData.usable
                onTapped: {
                    if (modelData.usable)
                        Kavrin.closeServerList(modelData.address)
                }
            }
        }
    }

    Flickable {
        id: list
        objectName: "serverList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: column
            y: 16
            width: Math.min(list.width - 32, page.maxColumnWidth)
            x: (list.width - width) / 2
            spacing: 12

            Heading { objectName: "serverListFree"; lead: "Free: "; rest: ServerList.freeNote }
            Rows { objectName: "serverListFreeRows"; entries: ServerList.freeRows }
            Heading { objectName: "serverListVip"; lead: "VIP: "; rest: ServerList.vipNote }
            Rows { objectName: "serverListVipRows"; entries: ServerList.vipRows }
            Heading { objectName: "serverListNote"; lead: "Note: "; rest: ServerList.note }
        }
    }
}
