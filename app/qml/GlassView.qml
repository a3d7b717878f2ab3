import QtQuick
import Quarnix

// A note card: the text on a soft blue card with an image over its corner.
Item {
    id: view
    property string note
    property string imagePath: "qrc:/assets/info.png"
    property real entrance: 1

    implicitHeight: card.y + card.height + 8
    opacity: entrance
    transform: Translate { y: 30 * (1 - view.entrance) }

    Rectangle {
        id: card
        y: 20
        width: parent.width
        height: Math.max(noteText.implicitHeight + 32, 76)
        radius: 8
        color: "#D7E0F9"

        IsolatedLabel {
            id: noteText
            objectName: "noteText"
            // Start-aligned whatever script the text begins with (mirrored right to left).
            horizontalAlignment: Text.AlignLeft
            anchors.left: parent.left
            anchors.leftMargin: 68
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            plainText: view.note
            wrapMode: Text.Wrap
            lineHeight: 1.15
            font.family: "Roboto"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Qt.rgba(0.149, 0.2, 0.773, 0.6)
        }
    }

    Image {
        anchors.left: parent.left
        anchors.leftMargin: -4
        y: 0
        width: 60
        height: 60
        source: view.imagePath
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
}
