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
    onAboutToShow: content.active = true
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

    // What the drawer shows is made when it first comes out: closed, nobody
    // sees it, and its texts and pictures would only slow the start.
    Loader {
        id: content
        anchors.fill: parent
        active: false
        source: "ExampleDrawerContent.qml"
    }
}
