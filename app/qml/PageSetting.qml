pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The settings page: a grouped list of the account, share & feedback, the
// referral or purchase section and account deletion. It reads the model
// when it is built; only the VPN password tile redraws on its own.
Page {
    id: page
    objectName: "pageSetting"
    property bool showVpnPassword: false
    readonly property DataModel dataModel: App.model
    readonly property bool dark: App.themeDark
    // SettingsSection values.
    property var sections: tiles.sections(dataModel, showVpnPassword)

    background: Rectangle { color: page.dark ? "#121212" : "#F2F2F7" }

    SettingsTiles { id: tiles }

    readonly property var tileColours: ({
        "usertype": "#34C759", "email": "#007AFF", "vpnpassword": "#FF9500", "lastlogin": "#8E8E93",
        "loginlogout": "#5856D6", "invite": "#FF2D55", "rate": "#FFCC00", "feedback": "#32ADE6",
        "version": "#5AC8FA", "refercode": "#AF52DE", "affiliate": "#30B0C7", "delete": "#FF3B30"
    })

    // A tile's action as a plain value for run(): Qt 6.4.2's compiled code
    // fails ("TypeError: Type error") reading an enum member of a value
    // type; an untyped function is run by the interpreter, which reads it.
    function plainAction(tile) { return tile.action }

    function run(action, item) {
        const account = DialogHost.account
        if (!account)
            return
        switch (action) {
        case TileAction.TogglePassword:
            showVpnPassword = App.accountType === Account.NotLogin ? false : !showVpnPassword
            break
        case TileAction.LoginLogout: account.loginlogout(); break
        case TileAction.Share: {
            const p = item.mapToGlobal(0, 0)
            account.shareApp(p.x, p.y, item.width, item.height)
            break
        }
        case TileAction.Rate: account.rateApp(); break
        case TileAction.Feedback: account.openFeedbackMail(); break
        case TileAction.Store: tiles.openStorePage(dataModel); break
        case TileAction.ReferCode: account.referCode(); break
        case TileAction.DeleteAccount: account.deleteAccount(); break
        }
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: list.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: list
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 0

            Repeater {
                model: page.sections
                ColumnLayout {
                    id: sectionItem
                    required property settingsSection modelData
                    required property int index
                    objectName: "settingsSection" + index
                    Layout.fillWidth: true
                    spacing: 6

                    Label {
                        objectName: "settingsHeader" + sectionItem.index
                        textFormat: Text.PlainText
                        Layout.topMargin: 18
                        Layout.leftMargin: 16
                        text: sectionItem.modelData.header
                        color: page.dark ? "#8E8E93" : "#6D6D72"
                        font.pixelSize: 13
                        font.capitalization: Font.AllUppercase
                        font.letterSpacing: 0.3
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: tileColumn.implicitHeight
                        radius: 12
                        color: page.dark ? "#1C1C1E" : "white"
                        clip: true

                        ColumnLayout {
                            id: tileColumn
                            width: parent.width
                            spacing: 0
                            Repeater {
                                id: tileRepeater
                                model: sectionItem.modelData.tiles
                                ItemDelegate {
                                    id: tileItem
                                    required property settingsTile modelData
                                    required property int index
                                    readonly property var tileAction: page.plainAction(modelData)
                                    objectName: "tile_" + modelData.key
                                    Layout.fillWidth: true
                                    implicitHeight: 52
                                    hoverEnabled: modelData.tappable
                                    enabled: true
                                    padding: 0
                                    onClicked: if (modelData.tappable) page.run(tileAction, tileItem)

                                    contentItem: RowLayout {
                                        spacing: 12
                                        Rectangle {
                                            Layout.leftMargin: 14
                                            width: 30; height: 30; radius: 8
                                            color: page.tileColours[tileItem.modelData.key]
                                                   || (tileItem.modelData.key.startsWith("purchased") ? "#FF9F0A" : "#8E8E93")
                                            Label {
                                                textFormat: Text.PlainText
                                                anchors.centerIn: parent
                                                text: tileItem.modelData.icon
                                                font.pixelSize: 16
                                            }
                                        }
                                        Label {
                                            objectName: "tileTitle_" + tileItem.modelData.key
                                            textFormat: Text.PlainText
                                            Layout.fillWidth: true
                                            text: tileItem.modelData.title
                                            elide: Text.ElideRight
                                            font.pixelSize: 16
                                            color: tileItem.modelData.key === "delete" ? "#FF3B30"
                                                                                      : (page.dark ? "white" : "#1C1C1E")
                                        }
                                        Label {
                                            objectName: "tileValue_" + tileItem.modelData.key
                                            textFormat: Text.PlainText
                                            Layout.maximumWidth: tileItem.width * 0.5
                                            text: tileItem.modelData.value
                                            elide: Text.ElideMiddle
                                            horizontalAlignment: Text.AlignRight
                                            color: "#8E8E93"
                                            font.pixelSize: 15
                                        }
                                        Label {
                                            textFormat: Text.PlainText
                                            Layout.rightMargin: 12
                                            text: App.rightToLeft ? "‹" : "›"
                                            visible: tileItem.modelData.tappable
                                            color: "#C4C4C7"
                                            font.pixelSize: 22
                                        }
                                        Item { width: 14; visible: !tileItem.modelData.tappable }
                                    }

                                    Rectangle {
                                        anchors.bottom: parent.bottom
                                        anchors.right: parent.right
                                        width: parent.width - 58
                                        height: 1
                                        color: page.dark ? "#38383A" : "#E5E5EA"
                                        visible: tileItem.index < tileRepeater.count - 1
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
