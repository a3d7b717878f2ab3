import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Quarnix

// The home page: status with the quota and connection cards, the recent
// servers, the account note and the full server list.
Page {
    id: page
    objectName: "homeSkin_PageMain"
    readonly property bool hasRecent: Home.recentNodes.length > 0
    readonly property color usableText: "#696B9E"
    readonly property color rowAccent: "#F29A94"

    background: Rectangle { color: "#F2F3F8" }

    // Entrance: 600 ms for the first page of the process, instant later.
    property real progress
    NumberAnimation on progress {
        id: entranceMotion
        running: false
        from: 0
        to: 1
    }
    Component.onCompleted: {
        entranceMotion.duration = Home.takeFirstPageEntrance() ? 600 : 0
        entranceMotion.start()
    }
    // The part of the entrance that starts at `begin`, fast out, slow in.
    function entrance(begin) {
        const t = Math.max(0, Math.min(1, (progress - begin) / (1 - begin)))
        return Home.fastOutSlowIn(t)
    }


    ListView {
        id: list
        objectName: "homeList"
        anchors.fill: parent
        leftMargin: 0
        bottomMargin: 24
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}
        model: Home.serverRows

        // The header and the rows read this page by its id. They stay unbound
        // components: Qt 6.4.2 creates no ListView header from a component
        // bound to its file (ComponentBehavior: Bound), the one way qmllint
        // accepts outer ids in a component. Only this list instantiates them,
        // in this file's context, where the ids resolve.
        // qmllint disable unqualified
        header: Column {
            width: list.width
            spacing: 0

            // Banner slot: a box for the banner on phones for accounts other
            // than VIP, else a small gap.
            AdBannerSlot {
                width: parent.width
                height: !App.isDesktop && Home.accountType !== Account.VIP ? 64 : 10
            }
            Column {
                x: 24
                width: parent.width - 48
                spacing: 6
                TitleView {
                    objectName: "statusTitle"
                    width: parent.width
                    title: Home.statusTitle
                    actionText: qsTrId("refresh")
                    entrance: page.entrance(6 / 9)
                }
                WaterView {
                    width: parent.width
                    entrance: page.entrance(7 / 9)
                }
                RunningView {
                    width: parent.width
                    entrance: page.entrance(3 / 9)
                }
                TitleView {
                    objectName: "recentTitle"
                    visible: page.hasRecent
                    width: parent.width
                    title: qsTrId("latest_server")
                    actionText: qsTrId("clear_all")
                    entrance: page.entrance(2 / 9)
                }
            }
            MealsListView {
                visible: page.hasRecent
                height: visible ? implicitHeight : 0
                width: parent.width
                entrance: page.entrance(3 / 9)
            }
            Column {
                x: 24
                width: parent.width - 48
                spacing: 6
                TitleView {
                    objectName: "accountTitle"
                    width: parent.width
                    title: Home.accountTitle
                    actionText: Home.accountAction
                    entrance: page.entrance(4 / 9)
                }
                GlassView {
                    width: parent.width
                    note: Home.noteText
                    entrance: page.entrance(8 / 9)
                }
                TitleView {
                    objectName: "serverListTitle"
                    width: parent.width
                    title: qsTrId("server_list")
                    actionText: qsTrId("refresh")
                    entrance: page.entrance(2 / 9)
                }
                Item { width: 1; height: 4 }
            }
        }

        delegate: Item {
            id: row
            required property int index
            required property nodeView node
            readonly property nodeView info: node
            objectName: "serverRow_" + index
            width: list.width
            height: 76 + 10

            CardShadow {
                target: rowCard
                visible: row.info.usable
                radius: 10
                offsetX: 0.5
                offsetY: 0.5
                blur: 2
                color: Qt.rgba(0.227, 0.318, 0.376, 0.3)
            }
            Rectangle {
                id: rowCard
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 5
                anchors.bottomMargin: 5
                radius: 10
                color: row.info.usable ? "white" : Qt.rgba(1, 1, 1, 0.8)

                // Flag tile in a rounded frame.
                Item {
                    id: flagTile
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    width: 50
                    height: 50
                    // The flag at scale 2.8 (250 × 188 shown as 89 × 67), centred, not fitted.
                    MaskedImage {
                        anchors.fill: parent
                        radius: 25
                        pictureSize: Qt.size(250 / 2.8, 188 / 2.8)
                        source: row.info.flag
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 25
                        color: "transparent"
                        border.width: 1
                        border.color: page.rowAccent
                    }
                }

                Column {
                    anchors.left: flagTile.right
                    anchors.leftMargin: 18
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Item {
                        width: parent.width
                        height: maskLabel.implicitHeight
                        Label {
                            id: maskLabel
                            textFormat: Text.PlainText
                            anchors.left: parent.left
                            anchors.right: latencyLabel.left
                            text: row.info.mask
                            elide: Text.ElideRight
                            font.family: "Roboto"
                            font.pixelSize: 16
                            font.bold: true
                            color: row.info.usable ? page.usableText : Qt.rgba(0.227, 0.318, 0.376, 0.2)
                        }
                        Label {
                            id: latencyLabel
                            objectName: "latency"
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.baseline: maskLabel.baseline
                            text: row.info.latency
                            font.family: "Roboto"
                            font.pixelSize: 14
                            color: "#4CAF50"
                        }
                    }
                    Row {
                        spacing: 5
                        TitleIcon { name: "location"; size: 18; color: page.rowAccent }
                        Label {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.info.location
                            font.family: "Roboto"
                            font.pixelSize: 13
                            color: page.usableText
                        }
                    }
                    Row {
                        spacing: 5
                        TitleIcon {
                            name: row.info.usable ? "verified" : "block"
                            size: row.info.usable ? 16 : 15
                            color: page.rowAccent
                        }
                        Label {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.info.group
                            font.family: "Roboto"
                            font.pixelSize: 11
                            color: page.usableText
                        }
                    }
                }

                ItemDelegate {
                    id: rowTap
                    objectName: "serverRowTap"
                    anchors.fill: parent
                    // The ripple in the skin's dark blue at 20 %.
                    background: Ripple {
                        clip: true
                        clipRadius: 10
                        pressed: rowTap.pressed
                        anchor: rowTap
                        active: rowTap.down || rowTap.visualFocus
                        color: Qt.rgba(0.149, 0.2, 0.773, 0.2)
                    }
                    onClicked: Home.tapServer(row.index)
                }
            }
        }
    }

    // qmllint enable unqualified
}
