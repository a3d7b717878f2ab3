import QtQuick
import QtQuick.Controls
import Quarnix

// This month's and today's traffic: orange once a limit is exceeded.
Label {
    id: line

    required property exampleBody body
    readonly property color tint: body.trafficOrange ? "#FF9800" : Qt.rgba(1, 1, 1, 0.7)

    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    textFormat: Text.StyledText
    color: tint
    font.family: "Montserrat"
    font.pixelSize: 12
    text: "<b><font size=\"4\">" + body.trafficMonth + "</font></b>" + body.trafficDay
}
