pragma ComponentBehavior: Bound
import QtQuick

// Two rings that grow out from behind the connect button to a radius of 100:
// a 2-second pulse, 100 ms of rest, again. The motion runs only while
// `active` and the item is shown, so a window at rest draws nothing.
Item {
    id: glow
    property bool active: false
    property color color: "#2570FC"
    // Where the rings start: the button's radius.
    property real innerRadius: 80
    readonly property real outerRadius: 100
    readonly property bool running: active && visible && Window.visibility !== Window.Minimized
                                    && Window.visibility !== Window.Hidden

    width: 2 * outerRadius
    height: 2 * outerRadius

    property real pulse: 0
    SequentialAnimation {
        loops: Animation.Infinite
        running: glow.running
        NumberAnimation { target: glow; property: "pulse"; from: 0; to: 1; duration: 2000 }
        PauseAnimation { duration: 100 }
        onStopped: glow.pulse = 0
    }

    Repeater {
        model: 2
        Rectangle {
            required property int index
            // The second ring follows the first by half a pulse.
            readonly property real p: (glow.pulse + index * 0.5) % 1
            anchors.centerIn: parent
            width: 2 * glow.outerRadius
            height: width
            radius: width / 2
            color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, 0.18)
            border.width: 2
            border.color: glow.color
            scale: (glow.innerRadius + (glow.outerRadius - glow.innerRadius) * p) / glow.outerRadius
            opacity: glow.running ? 1 - p : 0
            visible: glow.running
        }
    }
}
