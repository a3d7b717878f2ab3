pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix

// An alert with an OK action and, when given a label, a Cancel action.
// Answers the waiting task once, then destroys itself.
Dialog {
    id: alert
    objectName: "alertDialog"
    property int requestId: 0
    property string message: ""
    property string okLabel: "OK"
    property string cancelLabel: ""
    property string buttonColor: ""
    property bool answered: false
    // Without a colour of its own the alert takes the platform's look.
    readonly property bool appleLook: buttonColor.length === 0 && App.isApple

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: appleLook ? 270 : Math.min(parent.width - 48, 400)
    // The width is fixed: wrapped texts inside must not feed back into it.
    contentWidth: availableWidth
    modal: true
    padding: appleLook ? 16 : 24
    background: Rectangle { radius: alert.appleLook ? 14 : 16; color: alert.appleLook ? "#F2F2F7" : Material.dialogColor }
    header: DialogTitle {
        text: alert.title
        appleLook: alert.appleLook
    }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function answer(ok) {
        if (answered)
            return
        answered = true
        DialogHost.answerAlert(requestId, ok)
        close()
    }

    contentItem: Label {
        objectName: "alertMessage"
        textFormat: Text.PlainText
        text: alert.message
        wrapMode: Text.Wrap
        horizontalAlignment: alert.appleLook ? Text.AlignHCenter : Text.AlignLeft
        font.pixelSize: alert.appleLook ? 13 : 15
        color: Material.foreground
        opacity: 0.8
    }

    // The buttons of the look; built here rather than by a Loader, which
    // cannot instantiate a component bound to this file in Qt 6.4.
    function buildFooter() {
        if (footer)
            footer.destroy()
        footer = (appleLook ? appleButtons : materialButtons).createObject(alert.contentItem) as Item
    }
    Component.onCompleted: buildFooter()
    onAppleLookChanged: if (footer) buildFooter()

    Component {
        id: appleButtons
        AppleButtonRow {
            buttons: alert.cancelLabel.length > 0
                     ? [{ name: "alertCancel", text: alert.cancelLabel }, { name: "alertOk", text: alert.okLabel }]
                     : [{ name: "alertOk", text: alert.okLabel }]
            onClicked: name => alert.answer(name === "alertOk")
        }
    }

    Component {
        id: materialButtons
        DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                objectName: "alertCancel"
                visible: alert.cancelLabel.length > 0
                text: alert.cancelLabel
                flat: true
                Material.foreground: alert.buttonColor.length > 0 ? alert.buttonColor : Material.accent
                onClicked: alert.answer(false)
            }
            Button {
                objectName: "alertOk"
                text: alert.okLabel
                flat: true
                Material.foreground: alert.buttonColor.length > 0 ? alert.buttonColor : Material.accent
                onClicked: alert.answer(true)
            }
        }
    }

    onClosed: {
        answer(false)
        destroy()
    }
}
