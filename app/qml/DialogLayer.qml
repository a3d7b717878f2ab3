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

    // Each dialog's type is loaded at its first request, not with the window:
    // most starts open none of them.
    property var components: ({})
    function open(file: string, properties: var) {
        if (!components[file])
            components[file] = Qt.createComponent(file)
        const d = components[file].createObject(layer, properties)
        d.open()
    }

    // What stays over the window once shown (the floating bars, the profile
    // page) is made at its first use too, and kept.
    property var kept: ({})
    function keep(file: string, properties: var): var {
        if (!kept[file])
            kept[file] = Qt.createComponent(file).createObject(Overlay.overlay, properties)
        return kept[file]
    }
    function bar(file: string): var {
        return keep(file, { bottomClearance: Qt.binding(() => layer.bottomClearance) })
    }

    Connections {
        target: DialogHost
        function onAlertRequested(id, title, message, okLabel, cancelLabel, buttonColor) {
            layer.open("AlertBox.qml", {
                requestId: id, title: title, message: message,
                okLabel: okLabel, cancelLabel: cancelLabel, buttonColor: buttonColor })
        }
        function onTextInputRequested(id, title, message, hint, invalidText, okLabel, cancelLabel, buttonColor) {
            layer.open("TextInputDialog.qml", {
                requestId: id, title: title, message: message, hint: hint, invalidText: invalidText,
                okLabel: okLabel, cancelLabel: cancelLabel, buttonColor: buttonColor })
        }
        function onNoticeRequested(text) { layer.bar("NoticeBar.qml").show(text) }
        function onMessageBarRequested(text) { layer.bar("MessageBar.qml").show(text) }
        function onAuthSheetRequested(sheet) {
            layer.open("AuthSheet.qml", { sheet: sheet })
        }
        function onDeleteDialogRequested(dialog) {
            layer.open("DeleteAccountDialog.qml", { dialog: dialog })
        }
    }
    Connections {
        target: Home
        function onServerNoticeShown(notice: serverNotice) { layer.bar("ServerNoticeBar.qml").show(notice) }
        function onProfileRequested() { layer.keep("ProfilePage.qml", {}).open() }
    }
}
