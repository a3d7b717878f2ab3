pragma ComponentBehavior: Bound
import QtQuick
import Quarnix

// The strip of recently used servers.
Item {
    id: view
    property real entrance: 1
    // NodeView values.
    readonly property var nodes: Home.recentNodes

    objectName: "recentServers"
    implicitHeight: 168
    opacity: entrance
    transform: Translate { y: 30 * (1 - view.entrance) }

    // The strip's own motion: one second for the first strip of the
    // process, instant for every later one.
    property real run
    NumberAnimation on run {
        id: motion
        running: false
        from: 0
        to: 1
    }
    Component.onCompleted: {
        motion.duration = view.nodes.length > 0 && Home.takeFirstStripEntrance() ? 1000 : 0
        motion.start()
    }

    // Fast out, slow in.
    function curve(t) { return Home.fastOutSlowIn(t) }

    ListView {
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        model: view.nodes
        delegate: MealsView {
            required property nodeView modelData
            info: modelData
            entrance: {
                const count = Math.min(view.nodes.length, 10)
                const begin = index / count
                return view.curve(Math.max(0, Math.min(1, (view.run - begin) / (1 - begin))))
            }
        }
    }
}
