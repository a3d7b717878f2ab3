import QtQuick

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

    CardShadow {
        target: face
        radius: face.radius
        offsetX: 0
        offsetY: 10
        blur: 24
        color: "#66000000"
        scale: face.scale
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
