pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// What the side drawer of the ZephyxVpnExample skin shows: the account
// header and the account actions.
Flickable {
    id: content
    readonly property exampleDrawerTexts texts: ExampleSkin.drawer

    contentHeight: entries.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: entries
        width: parent.width

        Rectangle {
            width: parent.width
            height: 176
            color: "#01579B"
            Rectangle {
                id: logoCircle
                anchors.left: parent.left
                anchors.leftMargin: 16
                y: 28
                width: 68
                height: 68
                radius: 34
                color: "white"
                Image {
                    anchors.centerIn: parent
                    width: 52
                    height: 52
                    source: "qrc:/assets/quarnixvpn/logo.quarnixvpn.png"
                    sourceSize.width: 104
                    sourceSize.height: 104
                    fillMode: Image.PreserveAspectFit
                }
            }
            Label {
                objectName: "exampleDrawerName"
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 16
                horizontalAlignment: Text.AlignLeft
                anchors.top: logoCircle.bottom
                anchors.topMargin: 14
                text: content.texts.nameLine
                color: "white"
                elide: Text.ElideRight
                font.weight: Font.Bold
                font.pixelSize: 14
            }
            Label {
                objectName: "exampleDrawerMail"
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                horizontalAlignment: Text.AlignLeft
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 14
                text: content.texts.mailLine
                color: "#E1F5FE"
                elide: Text.ElideRight
                font.pixelSize: 14
            }
        }

        Label {
            textFormat: Text.PlainText
            width: parent.width
            padding: 16
            text: content.texts.slogan
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: "#616161"
            font.pixelSize: 14
        }
        MenuSeparator { width: parent.width }

        ExampleDrawerEntry {
            objectName: "exampleDrawerRefer"
            width: parent.width
            iconName: "code"
            text: content.texts.referLine
            onClicked: ExampleSkin.referCode()
        }
        ExampleDrawerEntry {
            objectName: "exampleDrawerRate"
            width: parent.width
            iconName: "thumb-up"
            text: content.texts.rateLine
            onClicked: ExampleSkin.rate()
        }
        ExampleDrawerEntry {
            objectName: "exampleDrawerSign"
            width: parent.width
            iconName: content.texts.signedOut ? "sign-in" : "sign-out"
            text: content.texts.signLine
            onClicked: ExampleSkin.signInOrOut()
        }
        MenuSeparator { width: parent.width }
        ExampleDrawerEntry {
            objectName: "exampleDrawerDelete"
            width: parent.width
            iconName: "delete"
            text: content.texts.deleteLine
            onClicked: ExampleSkin.deleteAccount()
        }
        Item { width: 1; height: 32 }
    }
}
