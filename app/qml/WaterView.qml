pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The traffic quota card: the month's use against its limit, the day's use,
// the reset hour, and the bottle gauge on the right.
Item {
    id: view
    property real entrance: 1
    readonly property quotaCard q: Home.quota
    readonly property color redAccent: "#FF5252"
    readonly property color figureColour: q.noQuota ? redAccent : "#2633C5"
    readonly property color secondaryColour: q.noQuota ? redAccent : Qt.rgba(0.09, 0.149, 0.165, 0.6)

    objectName: "waterView"
    implicitHeight: card.height + 16
    opacity: entrance
    transform: Translate { y: 30 * (1 - view.entrance) }

    CardShadow {
        target: card
        color: Qt.rgba(0.227, 0.318, 0.376, 0.2)
    }
    Rectangle {
        id: card
        y: 8
        width: parent.width
        height: Math.max(left.implicitHeight, pill.height) + 32
        radius: 8
        color: "white"

        ColumnLayout {
            id: left
            anchors.left: parent.left
            anchors.right: pill.left
            anchors.leftMargin: 16
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            RowLayout {
                spacing: 4
                Label {
                    objectName: "quotaUsed"
                    textFormat: Text.PlainText
                    text: view.q.used
                    font.family: "Roboto"
                    font.pixelSize: 32
                    font.weight: Font.Medium
                    color: view.figureColour
                }
                Label {
                    objectName: "quotaUnit"
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignBaseline
                    text: view.q.unit
                    font.family: "Roboto"
                    font.pixelSize: 18
                    font.weight: Font.Medium
                    color: view.figureColour
                }
            }
            Label {
                objectName: "quotaLimit"
                textFormat: Text.PlainText
                // Start-aligned whatever script the text begins with (mirrored right to left).
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: view.q.limit
                wrapMode: Text.Wrap
                font.family: "Roboto"
                font.pixelSize: 14
                color: "#253840"
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                height: 2
                radius: 1
                color: "#F2F3F8"
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                TitleIcon { name: "transfer"; size: 16; color: view.secondaryColour }
                Label {
                    objectName: "quotaDay"
                    textFormat: Text.PlainText
                    // Start-aligned whatever script the text begins with (mirrored right to left).
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: view.q.day
                    wrapMode: Text.Wrap
                    font.family: "Roboto"
                    font.pixelSize: 13
                    color: view.secondaryColour
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                TitleIcon { name: view.q.vip ? "info" : "update"; size: 16; color: Qt.rgba(0.09, 0.149, 0.165, 0.6) }
                Label {
                    objectName: "quotaReset"
                    textFormat: Text.PlainText
                    // Start-aligned whatever script the text begins with (mirrored right to left).
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: view.q.vip ? view.q.typeText : view.q.resetText
                    wrapMode: Text.Wrap
                    font.family: "Roboto"
                    font.pixelSize: 13
                    color: view.q.vip ? Qt.rgba(0.09, 0.149, 0.165, 0.6) : "#00B6F0"
                }
            }
            RowLayout {
                objectName: "quotaBell"
                Layout.fillWidth: true
                Layout.preferredHeight: 28
                spacing: 6
                visible: true
                Image {
                    visible: view.q.bell
                    source: "qrc:/assets/fitness_app/bell.png"
                    sourceSize.width: 48
                    sourceSize.height: 48
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                }
                Label {
                    objectName: "quotaBellText"
                    textFormat: Text.PlainText
                    // Start-aligned whatever script the text begins with (mirrored right to left).
                    horizontalAlignment: Text.AlignLeft
                    visible: view.q.bell
                    Layout.fillWidth: true
                    text: qsTrId("upgrade_tip")
                    elide: Text.ElideRight
                    font.family: "Roboto"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: "#F65283"
                }
            }
        }

        Rectangle {
            id: pill
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 68
            height: 176
            radius: 80
            color: "#E8EDFE"
            WaveView {
                anchors.centerIn: parent
                percent: view.q.percent
            }
        }
    }
}
