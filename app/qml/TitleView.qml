import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// A section title of the home page with its tappable action on the right.
Item {
    id: view
    property string title
    property string actionText
    property real entrance: 1

    // One line in 44; a long title (Arabic) takes a second line.
    implicitHeight: Math.max(44, titleText.implicitHeight + 12)
    opacity: entrance
    transform: Translate { y: 30 * (1 - view.entrance) }

    Label {
        id: titleText
        objectName: "titleText"
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.right: action.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: view.title
        wrapMode: Text.WordWrap
        maximumLineCount: 2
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
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: view.actionText
                font.family: "Roboto"
                font.pixelSize: 16
                color: "#2633C5"
            }
            TitleIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: Home.actionIcon(view.actionText)
                size: 18
            }
        }
        onClicked: Home.titleAction(view.title, view.actionText)
    }
}
