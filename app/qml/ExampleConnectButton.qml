import QtQuick
import Qt5Compat.GraphicalEffects

// The round connect button: white, green while connected, with the icon
// for the flavour and state.
Item {
    id: control
    objectName: "exampleConnectButton"

    property real unit: 1
    property bool connected: false
    property string iconSource
    signal tapped()

    implicitWidth: 180 * unit
    implicitHeight: 180 * unit

    DropShadow {
        anchors.fill: face
        source: face
        radius: 24
        samples: 33
        verticalOffset: 10
        color: "#66000000"
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: width / 2
        color: control.connected ? "#4CAF50" : "white"
        scale: tap.pressed ? 0.97 : 1
        Behavior on scale { NumberAnimation { duration: 90 } }

        Image {
            objectName: "exampleConnectIcon"
            anchors.centerIn: parent
            width: 150 * control.unit
            height: width
            source: control.iconSource
            sourceSize.width: 256
            sourceSize.height: 256
            smooth: true
            mipmap: true
        }
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: control.tapped()
    }
}
