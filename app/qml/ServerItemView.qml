import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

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

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: tap.pressed ? "#EEF3FF" : "white"
        border.color: "#E6EBF5"
        layer.enabled: true
        layer.effect: DropShadow {
            verticalOffset: 1
            radius: 6
            samples: 13
            color: Qt.rgba(0.14, 0.24, 0.45, 0.12)
        }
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
            Image {
                id: flag
                anchors.fill: parent
                anchors.margins: 2
                source: row.flagSource
                sourceSize.width: 80
                sourceSize.height: 80
                fillMode: Image.PreserveAspectCrop
                visible: false
            }
            Rectangle { id: round; anchors.fill: flag; radius: width / 2; visible: false }
            OpacityMask {
                anchors.fill: flag
                source: flag
                maskSource: round
                visible: row.flagSource.length > 0
            }
        }
        Label {
            id: label
            objectName: "serverItemText"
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
