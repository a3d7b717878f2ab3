import QtQuick
import QtQuick.Controls

// The title of the alert and text-input dialogs: Material's left-aligned
// title, or the centred, smaller one of the Apple look.
Label {
    textFormat: Text.PlainText
    property bool appleLook: false

    visible: text.length > 0
    wrapMode: Text.Wrap
    horizontalAlignment: appleLook ? Text.AlignHCenter : Text.AlignLeft
    padding: appleLook ? 16 : 24
    bottomPadding: 0
    font.pixelSize: appleLook ? 17 : 20
    font.weight: appleLook ? Font.DemiBold : Font.Medium
}
