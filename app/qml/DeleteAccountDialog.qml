import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The account deletion dialog, bound to one qx::DeleteAccountDialog. OK
// confirms (the dialog stays open on a refusal), CANCEL closes it.
Dialog {
    id: popup
    objectName: "deleteAccountDialog"
    property DeleteAccountState dialog: null
    // The email field was edited: only then its message shows.
    property bool emailEdited: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 40, 420)
    // The width is fixed: wrapped texts inside must not feed back into it.
    contentWidth: availableWidth
    modal: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { radius: 16; color: Material.dialogColor }

    header: Label {
        objectName: "deleteTitle"
        textFormat: Text.PlainText
        topPadding: 22
        leftPadding: 20
        rightPadding: 20
        text: popup.dialog ? popup.dialog.title : ""
        font.bold: true
        font.pixelSize: 18
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    Connections {
        target: popup.dialog
        function onCloseRequested() { popup.close() }
    }

    onClosed: {
        if (dialog)
            DialogHost.deleteDialogDismissed(dialog)
        destroy()
    }

    contentItem: ColumnLayout {
        spacing: 6
        Label {
            objectName: "deleteStatus"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: popup.dialog ? popup.dialog.status : ""
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            // Red only for a refusal; progress and success in the text colour.
            color: text.startsWith(qsTrId("fail")) ? "#B3261E" : "#3A5160"
            font.pixelSize: 13
        }
        Label {
            textFormat: Text.PlainText
            Layout.leftMargin: 30
            text: qsTrId("email")
            opacity: 0.7
            font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            Label { text: "✉️"; font.pixelSize: 18 }
            TextField {
                objectName: "deleteEmail"
                Layout.fillWidth: true
                placeholderText: popup.dialog ? popup.dialog.accountEmail : qsTrId("email")
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                text: popup.dialog ? popup.dialog.emailInput : ""
                onTextEdited: {
                    popup.emailEdited = true
                    popup.dialog.emailInput = text
                }
            }
            Button {
                objectName: "deletePinButton"
                implicitWidth: 64
                implicitHeight: 44
                flat: true
                padding: 2
                font.pixelSize: 11
                font.capitalization: Font.MixedCase
                text: popup.dialog ? popup.dialog.pinButtonText : ""
                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.color: Material.accent
                    border.width: 1.5
                }
                onClicked: popup.dialog.sendPin()
            }
        }
        Label {
            objectName: "deleteEmailMessage"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.leftMargin: 30
            visible: popup.emailEdited && text.length > 0
            text: popup.dialog ? popup.dialog.emailMessage : ""
            color: "#B3261E"
            font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            Label { text: "🔢"; font.pixelSize: 18 }
            TextField {
                objectName: "deletePin"
                Layout.fillWidth: true
                placeholderText: qsTrId("pin_code_in_email")
                inputMethodHints: Qt.ImhDigitsOnly
                text: popup.dialog ? popup.dialog.pinInput : ""
                onTextEdited: popup.dialog.pinInput = text
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.leftMargin: 30
            text: qsTrId("check_inbox_or_trashbox")
            opacity: 0.6
            font.pixelSize: 12
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "deleteOk"
            text: qsTrId("ok")
            flat: true
            Material.foreground: Material.color(Material.Red)
            onClicked: popup.dialog.confirm()
        }
        Button {
            objectName: "deleteCancel"
            text: qsTrId("cancel")
            flat: true
            onClicked: popup.dialog.cancel()
        }
    }
}
