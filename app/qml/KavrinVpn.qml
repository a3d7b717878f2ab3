import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// Home skin KavrinVpn: one scrolling page around the round connect button,
// and the server list page above it while that is open. The page is built
// anew at every notification of the model; the server list's being open is
// kept by `Kavrin`, so it outlives those rebuilds.
Item {
    id: skin
    objectName: "homeSkin_KavrinVpn"

    readonly property color brand: "#2570FC"
    // In a wide window the page keeps a phone-like column in the middle.
    readonly property int maxColumnWidth: 520

    onWidthChanged: Kavrin.surroundingsChanged(width, height)
    onHeightChanged: Kavrin.surroundingsChanged(width, height)

    Page {
        id: home
        anchors.fill: parent
        font.family: "Roboto"
        // Nothing under the server list page needs drawing.
        visible: !Kavrin.serverListOpen

        background: Rectangle { color: "#F4F7FC" }

        header: ToolBar {
            height: 60
            Material.background: "white"
            Material.elevation: 0
            background: Rectangle {
                color: "white"
                BarShadow {}
            }
            RowLayout {
                anchors.centerIn: parent
                spacing: 8
                Image {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    source: "qrc:/assets/quarnixvpn/logo.quarnixvpn.png"
                    sourceSize.width: 72
                    sourceSize.height: 72
                    fillMode: Image.PreserveAspectFit
                }
                Label {
                    objectName: "kavrinTitle"
                    textFormat: Text.PlainText
                    text: "Quarnix VPN"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: "#17262A"
                }
            }
        }

        // Behind the list: two thirds of the window high, 50 below the bar.
        // A faint backdrop, decoded on the side while the page is built.
        Image {
            y: 50
            width: parent.width
            height: skin.height * 2 / 3
            source: "qrc:/assets/kavrin_vpn/background.png"
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            opacity: 0.1
        }

        Flickable {
            id: list
            objectName: "kavrinList"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.y + column.height + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}

            Column {
                id: column
                width: Math.min(list.width - 32, skin.maxColumnWidth)
                x: (list.width - width) / 2
                // A tall window keeps the page a little above its middle.
                y: Math.max(0, (list.height - height - 32) / 3)
                topPadding: 10
                spacing: 16

                // Banner slot: a box on phones for accounts other than VIP;
                // elsewhere only the column's top gap of 10.
                AdBannerSlot {
                    objectName: "kavrinBannerSlot"
                    visible: Kavrin.bannerSlot
                    width: parent.width
                    height: 64
                }

                Label {
                    objectName: "kavrinTraffic"
                    textFormat: Text.PlainText
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Kavrin.trafficText
                    wrapMode: Text.Wrap
                    font.pixelSize: 16
                    lineHeight: 1.2
                    color: Kavrin.noQuota ? "#FF1744" : "#34405A"
                }

                KavrinAccountLine { width: parent.width }

                KavrinConnectButton { anchors.horizontalCenter: parent.horizontalCenter }

                KavrinStatusLine { width: parent.width }

                ServerItemView {
                    objectName: "kavrinServerRow"
                    width: parent.width
                    text: Kavrin.serverText
                    flagSource: Kavrin.serverFlag
                    iconKind: "forward"
                    mirrorIcon: App.rightToLeft
                    onTapped: Kavrin.openServerList()
                }

                Button {
                    id: share
                    objectName: "kavrinShare"
                    width: parent.width
                    height: 52
                    hoverEnabled: false
                    Material.elevation: 0
                    background: Rectangle {
                        radius: 10
                        color: share.down ? Qt.darker(skin.brand, 1.15) : skin.brand
                        border.color: "white"
                        border.width: 1
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 10
                            KavrinIcon { name: "share"; size: 22; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                textFormat: Text.PlainText
                                text: Kavrin.shareText
                                color: "white"
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    onClicked: {
                        const p = share.mapToItem(null, 0, 0)
                        Kavrin.share(p.x, p.y, share.width, share.height)
                    }
                }
            }
        }

        Component.onCompleted: {
            Kavrin.surroundingsChanged(skin.width, skin.height)
            Kavrin.bodyBuilt()
        }
    }

    Loader {
        objectName: "serverListLoader"
        anchors.fill: parent
        active: Kavrin.serverListOpen
        sourceComponent: ServerListPage {}
    }
}
