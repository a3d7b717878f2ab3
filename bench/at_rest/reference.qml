import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes

// The reference: a Material window of the client's size that draws nothing
// but the quota gauge's two waves, a Shape whose points follow a phase that
// runs from 0 to 1 every 2 seconds.
ApplicationWindow {
    id: window
    width: 400
    height: 800
    visible: true
    Material.theme: Material.Light

    Item {
        id: gauge
        anchors.centerIn: parent
        width: 60
        height: 160
        clip: true
        property real percent: 35
        property real phase: 0
        NumberAnimation on phase {
            from: 0
            to: 1
            duration: 2000
            loops: Animation.Infinite
        }

        // One wave: the surface, then the gauge's bottom corners.
        function wave(x0) {
            const points = []
            const level = (100 - percent) * height / 100
            for (let i = -x0 - 2; i <= width + 2; ++i) {
                let degrees = (360 * phase - i) % 360
                if (degrees < 0)
                    degrees += 360
                points.push(Qt.point(i + x0, 4 * Math.sin(degrees * Math.PI / 180) + level))
            }
            points.push(Qt.point(width, height))
            points.push(Qt.point(0, height))
            return points
        }

        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x2: gauge.width
                    y2: gauge.height
                    GradientStop { position: 0; color: Qt.rgba(0.149, 0.2, 0.773, 0.2) }
                    GradientStop { position: 1; color: Qt.rgba(0.149, 0.2, 0.773, 0.5) }
                }
                PathPolyline { path: gauge.wave(0) }
            }
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x2: gauge.width
                    y2: gauge.height
                    GradientStop { position: 0; color: Qt.rgba(0.149, 0.2, 0.773, 0.4) }
                    GradientStop { position: 1; color: Qt.rgba(0.149, 0.2, 0.773, 1) }
                }
                PathPolyline { path: gauge.wave(60) }
            }
        }
    }
}
