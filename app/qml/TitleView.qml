import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes
import Quarnix

// A section title of the home page with its tappable action on the right.
// Also holds the small vector icons the fitness cards share (TitleView.Icon).
Item {
    id: view
    property string title
    property string actionText
    property real entrance: 1

    implicitHeight: 44
    opacity: entrance
    transform: Translate { y: 30 * (1 - view.entrance) }

    // Material icon outlines, drawn on a 24 × 24 grid.
    component Icon: Shape {
        id: icon
        property string name
        property color color: "#2633C5"
        property real size: 24
        width: size
        height: size
        // Smooth edges for the small outlines.
        layer.enabled: true
        layer.samples: 4
        readonly property var paths: ({
            share: "M18 16.08c-.76 0-1.44.3-1.96.77L8.91 12.7c.05-.23.09-.46.09-.7s-.04-.47-.09-.7l7.05-4.11c.54.5 1.25.81 2.04.81 1.66 0 3-1.34 3-3s-1.34-3-3-3-3 1.34-3 3c0 .24.04.47.09.7L8.04 9.81C7.5 9.31 6.79 9 6 9c-1.66 0-3 1.34-3 3s1.34 3 3 3c.79 0 1.5-.31 2.04-.81l7.12 4.16c-.05.21-.08.43-.08.65 0 1.61 1.31 2.92 2.92 2.92 1.61 0 2.92-1.31 2.92-2.92s-1.31-2.92-2.92-2.92z",
            refresh: "M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2.08c-.82 2.33-3.04 4-5.65 4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z",
            login: "M11 7L9.6 8.4l2.6 2.6H2v2h10.2l-2.6 2.6L11 17l5-5-5-5zm9 12h-8v2h8c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2h-8v2h8v14z",
            home: "M10 20v-6h4v6h5v-8h3L12 3 2 12h3v8z",
            account: "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 3c1.66 0 3 1.34 3 3s-1.34 3-3 3-3-1.34-3-3 1.34-3 3-3zm0 14.2c-2.5 0-4.71-1.28-6-3.22.03-1.99 4-3.08 6-3.08 1.99 0 5.97 1.09 6 3.08-1.29 1.94-3.5 3.22-6 3.22z",
            account_settings: "M9 3.5a3.5 3.5 0 1 0 0 7a3.5 3.5 0 1 0 0-7zM2 20v-1.5c0-2.9 4.6-4.5 7-4.5 .9 0 2 .15 3.1.5-.7 1-1.1 2.2-1.1 3.5 0 .7.1 1.4.3 2H2zM22.30 15.53L22.30 17.47L21.11 17.70L20.90 18.21L21.58 19.21L20.21 20.58L19.21 19.90L18.70 20.11L18.47 21.30L16.53 21.30L16.30 20.11L15.79 19.90L14.79 20.58L13.42 19.21L14.10 18.21L13.89 17.70L12.70 17.47L12.70 15.53L13.89 15.30L14.10 14.79L13.42 13.79L14.79 12.42L15.79 13.10L16.30 12.89L16.53 11.70L18.47 11.70L18.70 12.89L19.21 13.10L20.21 12.42L21.58 13.79L20.90 14.79L21.11 15.30ZM19.10 16.50a1.6 1.6 0 1 0-3.2 0a1.6 1.6 0 1 0 3.2 0z",
            location: "M12 2C8.13 2 5 5.13 5 9c0 5.25 7 13 7 13s7-7.75 7-13c0-3.87-3.13-7-7-7zm0 9.5c-1.38 0-2.5-1.12-2.5-2.5s1.12-2.5 2.5-2.5 2.5 1.12 2.5 2.5-1.12 2.5-2.5 2.5z",
            verified: "M12 1L3 5v6c0 5.55 3.84 10.74 9 12 5.16-1.26 9-6.45 9-12V5l-9-4zm-2 16l-4-4 1.41-1.41L10 14.17l6.59-6.59L18 9l-8 8z",
            block: "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zM4 12c0-4.42 3.58-8 8-8 1.85 0 3.55.63 4.9 1.69L5.69 16.9C4.63 15.55 4 13.85 4 12zm8 8c-1.85 0-3.55-.63-4.9-1.69L18.31 7.1C19.37 8.45 20 10.15 20 12c0 4.42-3.58 8-8 8z",
            transfer: "M16 17.01V10h-2v7.01h-3L15 21l4-3.99h-3zM9 3L5 6.99h3V14h2V6.99h3L9 3z",
            info: "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 15h-2v-6h2v6zm0-8h-2V7h2v2z",
            update: "M21 10.12h-6.78l2.74-2.82c-2.73-2.7-7.15-2.8-9.88-.1-2.73 2.71-2.73 7.08 0 9.79s7.15 2.71 9.88 0C18.32 15.65 19 14.08 19 12.1h2c0 1.98-.88 4.55-2.64 6.29-3.51 3.48-9.21 3.48-12.72 0-3.5-3.47-3.53-9.11-.02-12.58s9.14-3.47 12.65 0L21 3v7.12zM12.5 8v4.25l3.5 2.08-.72 1.21L11 13V8h1.5z"
        })
        ShapePath {
            fillColor: icon.color
            strokeWidth: -1
            scale: Qt.size(icon.size / 24, icon.size / 24)
            PathSvg { path: icon.paths[icon.name] || "" }
        }
    }

    Label {
        objectName: "titleText"
        anchors.left: parent.left
        anchors.right: action.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: view.title
        elide: Text.ElideRight
        font.family: "Roboto"
        font.pixelSize: 18
        font.weight: Font.Medium
        color: "#4A6572"
    }

    ItemDelegate {
        id: action
        objectName: "titleAction"
        text: view.actionText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 40
        leftPadding: 10
        rightPadding: 6
        Material.foreground: "#2633C5"
        background: Rectangle {
            radius: 20
            color: action.pressed ? Qt.rgba(0.15, 0.2, 0.77, 0.12) : "transparent"
        }
        contentItem: Row {
            spacing: 4
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: view.actionText
                font.family: "Roboto"
                font.pixelSize: 16
                color: "#2633C5"
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: Home.actionIcon(view.actionText)
                size: 18
            }
        }
        onClicked: Home.titleAction(view.title, view.actionText)
    }
}
