import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Quarnix

// The level gauge of the quota card: two moving waves at the fill level,
// the percentage, rising bubbles and the bottle outline.
Item {
    id: view
    property real percent: 0

    objectName: "waveView"
    width: 60
    height: 160
    clip: true

    // The motions run while someone can see the gauge: not while it or its
    // window is hidden or minimized.
    readonly property bool moving: visible && Window.visibility !== Window.Minimized
                                   && Window.visibility !== Window.Hidden

    // Wave phase: 0 to 1 every 2 s, without end.
    property real phase
    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 2000
        loops: Animation.Infinite
        running: view.moving
    }
    // Decoration motion: forward, backward, forward ... 2 s each way.
    property real motion
    property bool forward: true
    SequentialAnimation on motion {
        loops: Animation.Infinite
        running: view.moving
        PropertyAction { target: view; property: "forward"; value: true }
        NumberAnimation { from: 0; to: 1; duration: 2000 }
        PropertyAction { target: view; property: "forward"; value: false }
        NumberAnimation { from: 1; to: 0; duration: 2000 }
    }

    // Fast out, slow in, over the part [a, b] of the motion.
    function grow(a, b) {
        const t = Math.max(0, Math.min(1, (motion - a) / (b - a)))
        return Home.fastOutSlowIn(t)
    }

    // The two wave areas, drawn on the scene graph: each is the wave's
    // surface, continued to the bottom corners and closed.
    Shape {
        id: waves
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x2: view.width
                y2: view.height
                GradientStop { position: 0; color: Qt.rgba(0.149, 0.2, 0.773, 0.2) }
                GradientStop { position: 1; color: Qt.rgba(0.149, 0.2, 0.773, 0.5) }
            }
            PathPolyline { path: Home.wavePoints(view.phase, view.percent, 0) }
            PathLine { x: view.width; y: view.height }
            PathLine { x: 0; y: view.height }
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x2: view.width
                y2: view.height
                GradientStop { position: 0; color: Qt.rgba(0.149, 0.2, 0.773, 0.4) }
                GradientStop { position: 1; color: Qt.rgba(0.149, 0.2, 0.773, 1) }
            }
            PathPolyline { path: Home.wavePoints(view.phase, view.percent, 60) }
            PathLine { x: view.width; y: view.height }
            PathLine { x: 0; y: view.height }
        }
    }

    Row {
        objectName: "wavePercent"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 48 - height / 2
        readonly property color colour: view.percent > 34 ? "white" : "#767676"
        Label {
            objectName: "wavePercentValue"
            textFormat: Text.PlainText
            text: Math.round(view.percent)
            font.family: "Roboto"
            font.pixelSize: 24
            font.weight: Font.Medium
            color: parent.colour
        }
        Label {
            textFormat: Text.PlainText
            anchors.baseline: parent.children[0].baseline
            text: "%"
            font.family: "Roboto"
            font.pixelSize: 11
            font.weight: Font.Medium
            color: parent.colour
        }
    }

    // Bubbles: diameters 2, 4 and 3.
    Repeater {
        model: [{ d: 2, x: 24, y: 146, a: 0, b: 1 }, { d: 4, x: 38, y: 132, a: 0.4, b: 1 },
                { d: 3, x: 16, y: 120, a: 0.6, b: 0.8 }]
        Rectangle {
            required property var modelData
            readonly property real s: modelData.d * view.grow(modelData.a, modelData.b)
            x: modelData.x - s / 2
            y: modelData.y - s / 2
            width: s
            height: s
            radius: s / 2
            color: Qt.rgba(1, 1, 1, 0.4)
        }
    }
    Rectangle {
        x: view.width - 20 - 4
        y: 96 + 16 * (1 - view.motion)
        width: 4
        height: 4
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.4)
        visible: view.forward
    }

    Image {
        anchors.fill: parent
        source: "qrc:/assets/fitness_app/bottle.png"
        fillMode: Image.Stretch
        smooth: true
    }
}
