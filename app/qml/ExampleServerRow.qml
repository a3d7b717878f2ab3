import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

// The selected server under the connect button; a tap opens the picker.
Item {
    id: row
    objectName: "exampleServerRow"

    property real unit: 1
    property string icon
    property string text
    signal tapped()

    implicitHeight: Math.max(38 * unit, label.implicitHeight) + 20

    RectangularGlow {
        anchors.fill: frame
        glowRadius: 6
        spread: 0.1
        cornerRadius: frame.radius + glowRadius
        color: "#33000000"
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 5
        color: tap.pressed ? "#22FFFFFF" : "#10FFFFFF"
        border.width: 1.5
        border.color: "#61000000"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 10
        Image {
            Layout.preferredWidth: 38 * row.unit
            Layout.preferredHeight: 38 * row.unit
            source: row.icon
            sourceSize.width: 128
            sourceSize.height: 128
            smooth: true
        }
        Label {
            id: label
            objectName: "exampleServerText"
            Layout.fillWidth: true
            text: row.text
            color: "white"
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            // Narrow windows shrink the text before cutting the address off.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 14
            font.family: "Montserrat"
            font.weight: Font.DemiBold
            font.pixelSize: 20
        }
        Image {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            source: "qrc:/assets/zephyx_vpn_example/icon-drop-down.png"
            sourceSize.width: 56
            sourceSize.height: 56
        }
    }

    MouseArea {
        id: tap
        objectName: "exampleServerRowTap"
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
