pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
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

        // The tile's shape: corners of 8, the top right one of 40.
        Item {
            id: shape
            anchors.fill: parent
            visible: false
            Rectangle { anchors.left: parent.left; width: parent.width - 40; height: parent.height; radius: 8 }
            Rectangle { anchors.right: parent.right; width: 80; height: 80; radius: 40 }
            Rectangle { anchors.right: parent.right; y: 40; width: 80; height: parent.height - 40; radius: 8 }
        }
        // The tile's coloured shadow; its corners follow the tile's small ones.
        CardShadow {
            target: masked
            radius: 8
            offsetY: 4
            blur: 8
            color: Qt.rgba(view.endColour.r, view.endColour.g, view.endColour.b, 0.6)
        }
        LinearGradient {
            id: fill
            anchors.fill: parent
            visible: false
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: view.colours[0] }
                GradientStop { position: 1; color: view.colours[1] }
            }
        }
        OpacityMask {
            id: masked
            anchors.fill: parent
            source: fill
            maskSource: shape
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            spacing: 2
            Label {
                width: parent.width
                text: view.info.mask
                elide: Text.ElideRight
                font.family: "Roboto"
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "white"
            }
            Label {
                width: parent.width
                text: view.info.country
                elide: Text.ElideRight
                font.family: "Roboto"
                font.pixelSize: 12
                color: "white"
            }
            Label {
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
        Image {
            id: flag
            anchors.centerIn: parent
            width: 52
            height: 52
            source: view.info.flag
            fillMode: Image.PreserveAspectCrop
            visible: false
            smooth: true
        }
        Rectangle { id: disc; anchors.fill: flag; radius: 26; visible: false }
        OpacityMask { anchors.fill: flag; source: flag; maskSource: disc }
    }

    MouseArea {
        anchors.fill: tile
        onClicked: Home.selectRecent(view.index)
    }
}
