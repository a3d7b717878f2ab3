import QtQuick
import QtQuick.Controls

// The text shown while connecting: fades in and out every two seconds, only
// while it can be seen.
Label {
    id: pulse
    textFormat: Text.PlainText

    color: "white"
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    font.family: "Montserrat"
    font.weight: Font.DemiBold
    font.pixelSize: 20

    readonly property bool seen: visible && Window.window !== null && Window.window.visibility !== Window.Minimized
                                 && Window.window.visibility !== Window.Hidden

    SequentialAnimation on opacity {
        running: pulse.seen
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 2000 }
        NumberAnimation { from: 1; to: 0; duration: 2000 }
    }
}
