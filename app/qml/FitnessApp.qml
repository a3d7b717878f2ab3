pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// Home skin FitnessApp: the app bar with the logo and the share action, one
// page in the body, and the home/setting tabs (or, in single-page mode, the
// profile page from the app bar).
Page {
    id: skin
    objectName: "homeSkin_FitnessApp"
    font.family: "Roboto"

    readonly property bool singlePage: Home.singlePage
    // The shown tab; the stored index is re-read at every build of the skin.
    property int tab: singlePage ? 0 : Home.tabIndex

    background: Rectangle { color: "#F2F3F8" }

    header: ToolBar {
        id: appBar
        height: 60
        Material.background: "white"
        Material.elevation: 0
        background: Rectangle {
            color: "white"
            BarShadow {}
        }

        RowLayout {
            anchors.centerIn: parent
            spacing: 0
            Image {
                objectName: "appBarLogo"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                Layout.margins: 8
                source: "qrc:/assets/quarnixvpn/logo.quarnixvpn.png"
                sourceSize.width: 72
                sourceSize.height: 72
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            Label {
                objectName: "appBarTitle"
                textFormat: Text.PlainText
                text: "Quarnix VPN"
                font.pixelSize: 20
                font.weight: Font.Bold
                color: "#17262A"
            }
            // Keeps the logo and title centred as one.
            Item { Layout.preferredWidth: 44 }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                id: accountButton
                objectName: "profileButton"
                visible: skin.singlePage
                ToolTip.text: "Quarnix VPN"
                ToolTip.visible: hovered
                contentItem: Item {
                    implicitWidth: 28; implicitHeight: 28
                    TitleIcon { anchors.centerIn: parent; name: "account_settings"; size: 28; color: "#00B6F0" }
                }
                onClicked: Home.openProfile()
            }
            ToolButton {
                id: shareButton
                objectName: "shareButton"
                ToolTip.text: "Quarnix VPN"
                ToolTip.visible: hovered
                contentItem: Item {
                    implicitWidth: 28; implicitHeight: 28
                    TitleIcon { anchors.centerIn: parent; name: "share"; size: 28; color: "#00B6F0" }
                }
                onClicked: {
                    const p = shareButton.mapToItem(null, 0, 0)
                    Home.share(p.x, p.y, shareButton.width, shareButton.height)
                }
            }
        }
    }

    // The body: a fresh page at every build of the skin and every tab change.
    // In a wide window the page keeps a phone-like column in the middle.
    readonly property int maxBodyWidth: 640
    Loader {
        id: body
        objectName: "skinBody"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, skin.maxBodyWidth)
        source: skin.tab === 0 ? "PageMain.qml" : "PageSetting.qml"
        onLoaded: Home.bodyBuilt()
    }

    footer: TabBar {
        id: tabs
        objectName: "bottomBar"
        visible: !skin.singlePage
        height: visible ? 64 : 0
        currentIndex: skin.tab === 0 ? 0 : 1
        // The theme's primary colour is a near white: dark blue marks the
        // chosen tab, grey the other.
        background: Rectangle {
            color: App.primaryColor
            Rectangle { width: parent.width; height: 1; color: "#E3E6EE" }
        }

        Repeater {
            model: [{ icon: "home", key: "home" }, { icon: "account_settings", key: "setting" }]
            TabButton {
                id: tabButton
                required property var modelData
                required property int index
                objectName: "tab_" + index
                hoverEnabled: false
                height: tabs.height
                readonly property color tint: tabs.currentIndex === index ? "#2633C5" : "#8A94A6"
                contentItem: Column {
                    spacing: 2
                    TitleIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: tabButton.modelData.icon
                        size: 26
                        color: tabButton.tint
                    }
                    Label {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTrId(tabButton.modelData.key)
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: tabButton.tint
                    }
                }
                onClicked: {
                    if (Home.selectTab(index)) {
                        const before = body.source
                        skin.tab = index
                        // A stored index out of range kept the same page: build it anew.
                        if (body.source === before) {
                            body.active = false
                            body.active = true
                        }
                    }
                    tabs.currentIndex = Qt.binding(() => skin.tab === 0 ? 0 : 1)
                }
            }
        }
    }

    // The window's floating bars keep above the tabs.
    Binding {
        target: skin.ApplicationWindow.window
        property: "bottomBarHeight"
        value: tabs.visible ? tabs.height : 0
    }
}
