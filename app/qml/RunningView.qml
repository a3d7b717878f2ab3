pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// The connection card: selected server, its location, and the on/off switch.
// Redraws itself once a second, between the model's notifications.
Item {
    id: view
    property real entrance: 1
    readonly property connectionStatus st: Home.connection
    // A narrow card (small phones) moves the text nearer to the flag and
    // narrows the switch's column, so that the address fits whole.
    readonly property bool narrow: width < 330

    objectName: "runningView"
    implicitHeight: card.y + card.height + 8
    opacity: entrance
    transform: Translate { y: 30 * (1 - view.entrance) }

    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: Home.runningTick()
    }

    CardShadow {
        target: card
        color: Qt.rgba(0.227, 0.318, 0.376, 0.2)
    }
    Rectangle {
        id: card
        y: 18
        width: parent.width
        height: 104
        radius: 8
        color: "white"

        // Background picture at the card's top left, corners of 8.
        MaskedImage {
            anchors.left: parent.left
            mirror: App.rightToLeft
            width: 88 * 1.7
            height: 88
            radius: 8
            source: "qrc:/assets/fitness_app/back.png"
        }

        Column {
            id: lines
            anchors.left: parent.left
            anchors.leftMargin: view.narrow ? 78 : 95
            // 36 % of the window, but never under the switch.
            width: Math.min((view.Window.width > 0 ? view.Window.width : view.width) * 0.36,
                            card.width - lines.anchors.leftMargin - switchArea.width - 14)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Label {
                objectName: "runningLine1"
                textFormat: Text.PlainText
                // Start-aligned whatever script the text begins with (mirrored right to left).
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: view.st.line1
                // The masked address shows whole: a smaller font where it is narrow.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                elide: Text.ElideRight
                font.family: "Roboto"
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: "#2633C5"
            }
            Label {
                objectName: "runningLine2"
                textFormat: Text.PlainText
                // Start-aligned whatever script the text begins with (mirrored right to left).
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: view.st.line2
                // Between words only; what does not fit in two lines ends in "…".
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: "Roboto"
                font.pixelSize: 13
                color: Qt.rgba(0.29, 0.396, 0.447, 0.5)
            }
        }

        // The switch with its glow, and the state under it.
        Item {
            id: switchArea
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: view.narrow ? 80 : 96

            Item {
                id: glowCentre
                anchors.horizontalCenter: parent.horizontalCenter
                y: 38
                width: 0
                height: 0

                // Two rings that expand from the switch: 2 s, then 1 s of rest.
                property real pulse
                SequentialAnimation on pulse {
                    loops: Animation.Infinite
                    // Only while someone can see it.
                    running: !view.st.connected && glowCentre.visible
                             && Window.visibility !== Window.Minimized && Window.visibility !== Window.Hidden
                    NumberAnimation { from: 0; to: 1; duration: 2000; easing.type: Easing.OutCubic }
                    PauseAnimation { duration: 1000 }
                }
                Repeater {
                    model: 2
                    Rectangle {
                        required property int index
                        readonly property real p: Math.max(0, glowCentre.pulse - index * 0.3) / (1 - index * 0.3)
                        readonly property real r: 18 + 12 * p * (index === 0 ? 1 : 0.7)
                        x: -r
                        y: -r
                        width: 2 * r
                        height: 2 * r
                        radius: r
                        color: "transparent"
                        border.width: 2
                        border.color: view.st.connected ? "transparent" : "#2570FC"
                        opacity: view.st.connected ? 0 : (1 - p) * 0.55
                    }
                }
            }

            // Drawn by hand so the track and thumb take the card's colours.
            AbstractButton {
                id: toggle
                objectName: "vpnSwitch"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 38 - height / 2
                width: 36 * 1.4
                height: 20 * 1.4
                readonly property color activeColour: view.st.connecting ? "#03A9F4" : "#4CAF50"
                contentItem: Item {}
                background: Rectangle {
                    radius: height / 2
                    color: view.st.on ? toggle.activeColour : "#767676"
                    Behavior on color { ColorAnimation { duration: 150 } }
                    Rectangle {
                        width: parent.height - 6
                        height: width
                        radius: width / 2
                        y: 3
                        x: view.st.on ? parent.width - width - 3 : 3
                        color: "#F2F2F2"
                        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                    }
                }
                onClicked: Home.toggleVpn()
            }

            Label {
                objectName: "runningStatus"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                y: 68
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: view.st.status
                // Longer languages take a second line rather than losing words.
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                lineHeight: 0.9
                elide: Text.ElideRight
                font.family: "Roboto"
                font.pixelSize: 12
                color: "#2633C5"
            }
        }
    }

    // The selected server's flag over the card's top-left corner.
    Item {
        anchors.left: parent.left
        anchors.leftMargin: -6
        y: 0
        width: 72
        height: 72
        CardShadow {
            target: flagRing
            radius: flagRing.radius
            offsetX: 0
            blur: 6
            color: Qt.rgba(0.227, 0.318, 0.376, 0.3)
        }
        Rectangle {
            id: flagRing
            anchors.fill: parent
            anchors.margins: -3
            radius: width / 2
            color: "white"
        }
        MaskedImage {
            anchors.fill: parent
            radius: 36
            source: view.st.flag
        }
    }
}
