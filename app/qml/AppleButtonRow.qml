pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The action row of an alert on Apple platforms: text buttons across the
// whole width, divided by hairlines; the last one is the default action.
Item {
    id: row
    // [{ name: objectName, text: label }], left to right.
    property var buttons: []
    signal clicked(string name)

    implicitHeight: 45

    Rectangle { width: parent.width; height: 1; color: "#4D3C3C43" }

    Row {
        y: 1
        width: parent.width
        height: parent.height - 1
        Repeater {
            model: row.buttons
            AbstractButton {
                id: button
                required property var modelData
                required property int index
                objectName: modelData.name
                width: row.width / row.buttons.length
                height: parent.height
                background: Rectangle { color: button.pressed ? "#1A000000" : "transparent" }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: button.modelData.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "#007AFF"
                    font.pixelSize: 17
                    font.weight: button.index === row.buttons.length - 1 ? Font.DemiBold : Font.Normal
                }
                Rectangle { visible: button.index > 0; width: 1; height: parent.height; color: "#4D3C3C43" }
                onClicked: row.clicked(modelData.name)
            }
        }
    }
}
