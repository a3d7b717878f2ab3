import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The selected server under the connect button; a tap opens the picker.
Item {
    id: row
    objectName: "exampleServerRow"

    property real unit: 1
    property string icon
    property string text
    signal tapped()

    implicitHeight: Math.max(38 * unit, label.implicitHeight) + 20

    // A soft dark glow around the frame and under its see-through face.
    CardShadow {
        target: frame
        radius: frame.radius
        offsetX: 0
        offsetY: 0
        blur: 12
        color: "#33000000"
    }
    Rectangle {
        anchors.fill: frame
        radius: frame.radius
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
            textFormat: Text.PlainText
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
