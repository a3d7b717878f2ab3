pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quarnix

// The window's dialogs, opened at the host's requests. It lives in the
// root's overlay layer, so the dialogs survive rebuilds of the root content.
Item {
    id: layer
    objectName: "dialogLayer"
    anchors.fill: parent
    // What the window's bottom bar covers: the notice and message bars float above it.
    property real bottomClearance: 0

    Component { id: alertComponent; AlertBox {} }
    Component { id: inputComponent; TextInputDialog {} }
    Component { id: sheetComponent; AuthSheet {} }
    Component { id: deleteComponent; DeleteAccountDialog {} }

    NoticeBar { id: notice; parent: Overlay.overlay; bottomClearance: layer.bottomClearance }
    MessageBar { id: messageBar; parent: Overlay.overlay; bottomClearance: layer.bottomClearance }
    ServerNoticeBar { parent: Overlay.overlay; bottomClearance: layer.bottomClearance }

    Connections {
        target: DialogHost
        function onAlertRequested(id, title, message, okLabel, cancelLabel, buttonColor) {
            const d = alertComponent.createObject(layer, {
                requestId: id, title: title, message: message,
                okLabel: okLabel, cancelLabel: cancelLabel, buttonColor: buttonColor }) as AlertBox
            d.open()
        }
        function onTextInputRequested(id, title, message, hint, invalidText, okLabel, cancelLabel, buttonColor) {
            const d = inputComponent.createObject(layer, {
                requestId: id, title: title, message: message, hint: hint, invalidText: invalidText,
                okLabel: okLabel, cancelLabel: cancelLabel, buttonColor: buttonColor }) as TextInputDialog
            d.open()
        }
        function onNoticeRequested(text) { notice.show(text) }
        function onMessageBarRequested(text) { messageBar.show(text) }
        function onAuthSheetRequested(sheet) {
            const d = sheetComponent.createObject(layer, { sheet: sheet }) as AuthSheet
            d.open()
        }
        function onDeleteDialogRequested(dialog) {
            const d = deleteComponent.createObject(layer, { dialog: dialog }) as DeleteAccountDialog
            d.open()
        }
    }
}
