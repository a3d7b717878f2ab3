pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// The side drawer of the ZephyxVpnExample skin: the account header and the
// account actions. It stays open across rebuilds of the skin.
Drawer {
    id: drawer
    objectName: "exampleDrawer"

    readonly property exampleDrawerTexts texts: ExampleSkin.drawer
    property bool dying: false
    property Transition openMotion: null
    // Shows the popup where it was at once (no transition leaves it closed).
    readonly property Transition instantMotion: Transition {
        NumberAnimation { property: "position"; to: 1; duration: 0 }
    }

    edge: App.rightToLeft ? Qt.RightEdge : Qt.LeftEdge
    width: Math.min(320, Overlay.overlay ? Overlay.overlay.width * 0.82 : 300)
    height: Overlay.overlay ? Overlay.overlay.height : 600
    padding: 0
    Material.background: "white"
    Material.foreground: "#212121"
    Material.theme: Material.Light
    // Its own panel: the style's one is drawn through a shader effect, which
    // not every scene graph renderer has.
    background: Rectangle {
        color: "white"
        // A soft edge towards the page.
        Rectangle {
            x: App.rightToLeft ? -width : parent.width
            width: 8
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: App.rightToLeft ? "transparent" : "#40000000" }
                GradientStop { position: 1; color: App.rightToLeft ? "#40000000" : "transparent" }
            }
        }
    }

    onOpened: {
        if (drawer.openMotion)
            drawer.enter = drawer.openMotion
        ExampleSkin.drawerOpen = true
    }
    onClosed: if (!drawer.dying) ExampleSkin.drawerOpen = false
    Component.onDestruction: drawer.dying = true
    // A rebuilt skin shows the drawer as it was, without moving it in again.
    Component.onCompleted: {
        if (ExampleSkin.drawerOpen) {
            drawer.openMotion = drawer.enter
            drawer.enter = drawer.instantMotion
            drawer.open()
        }
    }
    Connections {
        target: ExampleSkin
        function onDrawerOpenChanged() {
            if (!ExampleSkin.drawerOpen && drawer.visible)
                drawer.close()
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: entries.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: entries
            width: parent.width

            Rectangle {
                width: parent.width
                height: 176
                color: "#01579B"
                Rectangle {
                    id: logoCircle
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    y: 28
                    width: 68
                    height: 68
                    radius: 34
                    color: "white"
                    Image {
                        anchors.centerIn: parent
                        width: 52
                        height: 52
                        source: "qrc:/assets/quarnixvpn/logo.quarnixvpn.png"
                        sourceSize.width: 104
                        sourceSize.height: 104
                        fillMode: Image.PreserveAspectFit
                    }
                }
                Label {
                    objectName: "exampleDrawerName"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: 16
                    horizontalAlignment: Text.AlignLeft
                    anchors.top: logoCircle.bottom
                    anchors.topMargin: 14
                    text: drawer.texts.nameLine
                    color: "white"
                    elide: Text.ElideRight
                    font.weight: Font.Bold
                    font.pixelSize: 14
                }
                Label {
                    objectName: "exampleDrawerMail"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    horizontalAlignment: Text.AlignLeft
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 14
                    text: drawer.texts.mailLine
                    color: "#E1F5FE"
                    elide: Text.ElideRight
                    font.pixelSize: 14
                }
            }

            Label {
                width: parent.width
                padding: 16
                text: drawer.texts.slogan
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                color: "#616161"
                font.pixelSize: 14
            }
            MenuSeparator { width: parent.width }

            ExampleDrawerEntry {
                objectName: "exampleDrawerRefer"
                width: parent.width
                iconName: "code"
                text: drawer.texts.referLine
                onClicked: ExampleSkin.referCode()
            }
            ExampleDrawerEntry {
                objectName: "exampleDrawerRate"
                width: parent.width
                iconName: "thumb-up"
                text: drawer.texts.rateLine
                onClicked: ExampleSkin.rate()
            }
            ExampleDrawerEntry {
                objectName: "exampleDrawerSign"
                width: parent.width
                iconName: drawer.texts.signedOut ? "sign-in" : "sign-out"
                text: drawer.texts.signLine
                onClicked: ExampleSkin.signInOrOut()
            }
            MenuSeparator { width: parent.width }
            ExampleDrawerEntry {
                objectName: "exampleDrawerDelete"
                width: parent.width
                iconName: "delete"
                text: drawer.texts.deleteLine
                onClicked: ExampleSkin.deleteAccount()
            }
            Item { width: 1; height: 32 }
        }
    }
}
