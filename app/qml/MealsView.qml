pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Quarnix

// One recent server: a gradient tile in the palette colour of its position.
Item {
    id: view
    required property int index
    // Entrance of this item, 0 to 1, from the strip's own motion.
    property real entrance: 1

    // The palette of the recent servers: gradient start and end.
    readonly property var tabIconsList: [["#FA7D82", "#FFB295"], ["#738AE6", "#5C5EDD"],
                                         ["#FE95B6", "#FF5287"], ["#6F72CA", "#1E1466"]]
    readonly property var colours: tabIconsList[index % 4]
    property nodeView info
    readonly property color endColour: colours[1]

    objectName: "recentServer_" + index
    width: 128
    height: 168
    opacity: entrance
    transform: Translate { x: 100 * (1 - view.entrance) }

    Item {
        id: tile
        x: 8
        y: 32
        width: parent.width - 16
        height: parent.height - 48

        // The tile's coloured shadow; its corners follow the tile's small ones.
        CardShadow {
            target: fill
            radius: 8
            offsetY: 4
            blur: 8
            color: Qt.rgba(view.endColour.r, view.endColour.g, view.endColour.b, 0.6)
        }
        // The tile: corners of 8, the top right one of 40, filled with the
        // palette's gradient from top left to bottom right.
        Shape {
            id: fill
            anchors.fill: parent
            antialiasing: true
            // Smooth edges on the GPU, where a Shape is drawn without.
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x2: tile.width
                    y2: tile.height
                    GradientStop { position: 0; color: view.colours[0] }
                    GradientStop { position: 1; color: view.colours[1] }
                }
                startX: 8
                startY: 0
                PathLine { x: tile.width - 40; y: 0 }
                PathArc { x: tile.width; y: 40; radiusX: 40; radiusY: 40 }
                PathLine { x: tile.width; y: tile.height - 8 }
                PathArc { x: tile.width - 8; y: tile.height; radiusX: 8; radiusY: 8 }
                PathLine { x: 8; y: tile.height }
                PathArc { x: 0; y: tile.height - 8; radiusX: 8; radiusY: 8 }
                PathLine { x: 0; y: 8 }
                PathArc { x: 8; y: 0; radiusX: 8; radiusY: 8 }
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            spacing: 2
            Label {
                textFormat: Text.PlainText
                width: parent.width
                text: view.info.mask
                elide: Text.ElideRight
                font.family: "Roboto"
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "white"
            }
            Label {
                textFormat: Text.PlainText
                width: parent.width
                text: view.info.country
                elide: Text.ElideRight
                font.family: "Roboto"
                font.pixelSize: 12
                color: "white"
            }
            Label {
                textFormat: Text.PlainText
                width: parent.width
                text: view.info.city
                elide: Text.ElideRight
                font.family: "Roboto"
                font.pixelSize: 11
                color: "white"
            }
        }
    }

    // The translucent disc with the country flag.
    Rectangle {
        anchors.left: parent.left
        y: 0
        width: 74
        height: 74
        radius: 37
        color: Qt.rgba(1, 1, 1, 0.2)
        MaskedImage {
            anchors.centerIn: parent
            width: 52
            height: 52
            radius: 26
            source: view.info.flag
        }
    }

    MouseArea {
        anchors.fill: tile
        onClicked: Home.selectRecent(view.index)
    }
}
