pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// A one-line text-input dialog. OK with a text the request does not accept
// keeps it open and shows the invalid text under the field.
Dialog {
    id: dialog
    objectName: "textInputDialog"
    property int requestId: 0
    property string message: ""
    property string hint: ""
    property string invalidText: ""
    property string okLabel: "OK"
    property string cancelLabel: "CANCEL"
    property string buttonColor: ""
    property bool answered: false
    property bool tried: false
    // What the field holds.
    property string input: ""
    readonly property bool valid: DialogHost.inputAccepts(requestId, input)
    // Without a colour of its own the dialog takes the platform's look.
    readonly property bool appleLook: buttonColor.length === 0 && App.isApple

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: appleLook ? 270 : Math.min(parent.width - 48, 400)
    // The width is fixed: wrapped texts inside must not feed back into it.
    contentWidth: availableWidth
    modal: true
    padding: appleLook ? 16 : 24
    background: Rectangle { radius: dialog.appleLook ? 14 : 16; color: dialog.appleLook ? "#F2F2F7" : Material.dialogColor }
    header: DialogTitle {
        text: dialog.title
        appleLook: dialog.appleLook
    }
    closePolicy: Popup.CloseOnEscape

    function finish(ok) {
        if (answered)
            return
        if (ok && !valid) {
            tried = true
            return
        }
        answered = true
        DialogHost.answerTextInput(requestId, ok, input)
        close()
    }

    contentItem: ColumnLayout {
        spacing: 12
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: dialog.message.length > 0
            text: dialog.message
            wrapMode: Text.Wrap
            horizontalAlignment: dialog.appleLook ? Text.AlignHCenter : Text.AlignLeft
            opacity: 0.8
            font.pixelSize: dialog.appleLook ? 13 : 15
        }
        TextField {
            objectName: "textInputField"
            Layout.fillWidth: true
            placeholderText: dialog.hint
            // Typing starts in the field once the dialog is open.
            readonly property bool dialogOpened: dialog.opened
            onDialogOpenedChanged: if (dialogOpened) forceActiveFocus()
            onTextChanged: dialog.input = text
            onTextEdited: dialog.tried = true
            onAccepted: dialog.finish(true)
        }
        Label {
            objectName: "textInputInvalid"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: dialog.tried && !dialog.valid
            text: dialog.invalidText
            color: Material.color(Material.Red)
            font.pixelSize: 13
        }
    }

    // The buttons of the look; built here rather than by a Loader, which
    // cannot instantiate a component bound to this file in Qt 6.4.
    function buildFooter() {
        if (footer)
            footer.destroy()
        footer = (appleLook ? appleButtons : materialButtons).createObject(dialog.contentItem) as Item
    }
    Component.onCompleted: buildFooter()
    onAppleLookChanged: if (footer) buildFooter()

    Component {
        id: appleButtons
        AppleButtonRow {
            buttons: [{ name: "textInputCancel", text: dialog.cancelLabel }, { name: "textInputOk", text: dialog.okLabel }]
            onClicked: name => dialog.finish(name === "textInputOk")
        }
    }

    Component {
        id: materialButtons
        DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                objectName: "textInputCancel"
                text: dialog.cancelLabel
                flat: true
                Material.foreground: dialog.buttonColor.length > 0 ? dialog.buttonColor : Material.accent
                onClicked: dialog.finish(false)
            }
            Button {
                objectName: "textInputOk"
                text: dialog.okLabel
                flat: true
                Material.foreground: dialog.buttonColor.length > 0 ? dialog.buttonColor : Material.accent
                onClicked: dialog.finish(true)
            }
        }
    }

    onClosed: {
        finish(false)
        destroy()
    }
}
