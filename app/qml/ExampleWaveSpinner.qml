pragma ComponentBehavior: Bound
import QtQuick

// Five white bars rising and falling from the centre outward, shown while
// the tunnel connects; it runs only while it can be seen.
Item {
    id: spinner
    objectName: "exampleWaveSpinner"

    signal tapped()
    property real phase
    readonly property int cycleMs: 1200
    readonly property bool seen: visible && Window.window !== null && Window.window.visibility !== Window.Minimized
                                 && Window.window.visibility !== Window.Hidden

    implicitWidth: 50
    implicitHeight: 50

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: spinner.cycleMs
        loops: Animation.Infinite
        running: spinner.seen
    }

    Row {
        anchors.centerIn: parent
        spacing: 4
        Repeater {
            model: 5
            Rectangle {
                required property int index
                // 0 for the middle bar, 1 and 2 for the bars further out.
                readonly property real delay: Math.abs(index - 2) * 0.12
                readonly property real local: (spinner.phase - delay + 1) % 1
                readonly property real lift: local < 0.4 ? Math.sin(local / 0.4 * Math.PI) : 0
                width: 6
                height: 50 * (0.4 + 0.6 * lift)
                anchors.verticalCenter: parent.verticalCenter
                radius: 2
                color: "white"
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: spinner.tapped()
    }
}
