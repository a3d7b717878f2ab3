pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// Home skin ZephyxVpnExample: one page on a gradient that follows the tunnel,
// the round connect button, the selected server, the traffic and account
// lines, a side drawer with the account actions and a bottom-sheet picker.
Page {
    id: skin
    objectName: "homeSkin_ZephyxVpnExample"

    readonly property real unit: ExampleSkin.sizeUnit
    readonly property exampleBody body: ExampleSkin.body
    readonly property int columnMaxWidth: 520
    readonly property int sideMargin: 16

    // The body's sizes follow the window's height.
    Binding {
        target: ExampleSkin
        property: "screenHeight"
        value: skin.Window.height
        when: skin.Window.height > 0
        // A rebuilt page sets it again; nothing to put back in between.
        restoreMode: Binding.RestoreNone
    }

    // The connection time moves on once a second while it can be seen.
    Timer {
        interval: 1000
        repeat: true
        running: skin.body.connected && skin.visible && skin.Window.window !== null
                 && skin.Window.window.visibility !== Window.Minimized && skin.Window.window.visibility !== Window.Hidden
        onTriggered: ExampleSkin.tick()
    }

    Component.onCompleted: ExampleSkin.bodyBuilt()

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: "black" }
            GradientStop {
                position: 1
                color: skin.body.connected ? "#9CCC65" : skin.body.connecting ? "#FFC107" : "#64B5F6"
            }
        }
        // A backdrop, decoded on the side while the page is built.
        Image {
            anchors.fill: parent
            source: "qrc:/assets/zephyx_vpn_example/map-pattern.png"
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
    }

    header: ExampleAppBar {
        unit: skin.unit
        onMenuTapped: drawer.open()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 24)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        ExampleBodyColumn {
            id: column
            width: Math.min(flick.width - 2 * skin.sideMargin, skin.columnMaxWidth)
            x: (flick.width - width) / 2
            y: Math.max(0, (flick.contentHeight - implicitHeight) / 2)
            body: skin.body
            unit: skin.unit
        }
    }

    ExampleDrawer {
        id: drawer
    }

    ExampleServerPicker {
        id: picker
    }
}
