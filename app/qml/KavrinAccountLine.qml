import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quarnix

// The account line: the delete link (where offered), the user label and the
// sign-in or sign-out link, separated by " | ".
Item {
    id: line
    implicitHeight: row.implicitHeight

    component Link: Label {
        id: link
        textFormat: Text.PlainText
        signal activated()
        font.pixelSize: 14
        color: "#2570FC"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            cursorShape: Qt.PointingHandCursor
            onClicked: link.activated()
        }
    }
    component Separator: Label {
        textFormat: Text.PlainText
        text: " | "
        font.pixelSize: 14
        color: "#2570FC"
    }

    RowLayout {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, line.width)
        spacing: 0

        Link {
            objectName: "kavrinDeleteLink"
            visible: Kavrin.deleteLink.length > 0
            text: Kavrin.deleteLink
            font.weight: Font.DemiBold
            color: "#FC7025"
            onActivated: Kavrin.deleteAccount()
        }
        Separator { visible: Kavrin.deleteLink.length > 0 }
        Label {
            objectName: "kavrinUserLabel"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.minimumWidth: 40
            text: Kavrin.userLabel
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 14
            color: "#2570FC"
        }
        Separator {}
        Link {
            objectName: "kavrinSignLink"
            text: Kavrin.signLink
            font.weight: Font.ExtraBold
            onActivated: Kavrin.loginlogout()
        }
    }
}
