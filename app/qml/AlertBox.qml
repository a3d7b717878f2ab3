import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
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

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 400)
    modal: true
    background: Rectangle { radius: 16; color: Material.dialogColor }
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
        text: alert.message
        wrapMode: Text.Wrap
        font.pixelSize: 15
        color: Material.foreground
        opacity: 0.8
    }

    footer: DialogButtonBox {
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

    onClosed: {
        answer(false)
        destroy()
    }
}
