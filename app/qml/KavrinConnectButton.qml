pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quarnix

// The round connect button: blue when connected, light blue while
// connecting, grey otherwise, with the power sign and the state's word, and
// the glow around it while the tunnel is not disconnected.
Item {
    id: control
    readonly property int diameter: 160

    implicitWidth: glow.width
    implicitHeight: glow.height

    KavrinGlow {
        id: glow
        anchors.centerIn: parent
        innerRadius: control.diameter / 2
        active: Kavrin.glowing
    }

    // A soft shadow under the button: two faint discs a little lower.
    Repeater {
        model: [{ grow: 10, shift: 6, alpha: 0.06 }, { grow: 4, shift: 3, alpha: 0.10 }]
        Rectangle {
            required property var modelData
            anchors.centerIn: parent
            anchors.verticalCenterOffset: modelData.shift
            width: control.diameter + modelData.grow
            height: width
            radius: width / 2
            color: Qt.rgba(0.05, 0.15, 0.4, modelData.alpha)
        }
    }

    AbstractButton {
        id: button
        objectName: "kavrinConnect"
        anchors.centerIn: parent
        width: control.diameter
        height: control.diameter
        onClicked: Kavrin.toggleVpn()

        background: Rectangle {
            radius: width / 2
            color: Kavrin.connected ? "#2570FC" : Kavrin.connecting ? "#03A9F4" : "#9E9E9E"
            Behavior on color { ColorAnimation { duration: 250 } }
            border.width: button.down ? 4 : 0
            border.color: Qt.rgba(1, 1, 1, 0.5)
        }
        contentItem: Column {
            topPadding: 24
            spacing: 2
            KavrinIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "power"
                size: 88
                color: "white"
            }
            Label {
                objectName: "kavrinButtonWord"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: Kavrin.buttonWord
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
        }
    }
}
