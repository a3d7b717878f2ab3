pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The profile page of the single-page flavours, over the whole window: the
// settings under the app's name, with a way back. It lives beside the
// dialogs, so a rebuild of the home does not close it.
Popup {
    id: profile
    objectName: "profilePage"
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    contentItem: Page {
        header: ToolBar {
            Material.background: App.primaryColor
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    objectName: "profileBack"
                    text: "\u2190"
                    font.pixelSize: 22
                    onClicked: profile.close()
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: Home.profileTitle
                    font.pixelSize: 20
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
            }
        }
        Loader {
            anchors.fill: parent
            active: profile.visible
            source: "PageSetting.qml"
        }
    }
}
