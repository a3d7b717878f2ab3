import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The server row: a card with the flag in a white circle, the text, and an
// icon button at the far end. A tap anywhere on the row and a press of the
// icon both run `tapped`; a dimmed row greys its text and icon.
Item {
    id: row
    property string text
    property string flagSource
    // "selected", "usable", "locked" or "forward".
    property string iconKind
    property bool dimmed: false
    property bool mirrorIcon: false
    signal tapped()

    implicitHeight: Math.max(64, label.implicitHeight + 20)

    CardShadow {
        target: card
        radius: 12
        offsetX: 0
        offsetY: 1
        blur: 6
        color: Qt.rgba(0.14, 0.24, 0.45, 0.12)
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 12
        color: tap.pressed ? "#EEF3FF" : "white"
        border.color: "#E6EBF5"
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 10

        // The flag on white, cut to a circle.
        Rectangle {
            Layout.leftMargin: 12
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: "white"
            border.color: "#DDE3EE"
            MaskedImage {
                anchors.fill: parent
                anchors.margins: 2
                radius: width / 2
                source: row.flagSource
            }
        }
        Label {
            id: label
            objectName: "serverItemText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.text
            horizontalAlignment: Text.AlignLeft
            // The lines stay whole: a smaller font where the row is narrow.
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            elide: Text.ElideRight
            font.pixelSize: 15
            lineHeight: 1.1
            color: row.dimmed ? "#8A93A3" : "#1F2A3C"
        }
        ToolButton {
            objectName: "serverItemIcon"
            Layout.rightMargin: 2
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                KavrinIcon {
                    anchors.centerIn: parent
                    name: row.iconKind
                    size: row.iconKind === "forward" ? 18 : 24
                    mirrored: row.mirrorIcon
                    color: row.dimmed ? "#A7AEBB" : (row.iconKind === "selected" ? "#2570FC" : "#56627A")
                }
            }
            onClicked: row.tapped()
        }
    }
}
