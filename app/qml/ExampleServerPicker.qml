pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The server picker: a bottom sheet with one row per node; locked rows show
// a lock to accounts that are not VIP. It stays open across rebuilds.
Drawer {
    id: sheet
    objectName: "examplePicker"

    property bool dying: false
    property Transition openMotion: null
    // Shows the popup where it was at once (no transition leaves it closed).
    readonly property Transition instantMotion: Transition {
        NumberAnimation { property: "position"; to: 1; duration: 0 }
    }
    readonly property real overlayHeight: Overlay.overlay ? Overlay.overlay.height : 600
    readonly property real overlayWidth: Overlay.overlay ? Overlay.overlay.width : 400
    readonly property int rowHeight: 56

    edge: Qt.BottomEdge
    width: Math.min(overlayWidth, 640)
    x: (overlayWidth - width) / 2
    // From the row count: the list's own content height is an estimate that
    // changes as rows are made.
    height: Math.min(list.count * rowHeight + topPadding + 8, overlayHeight * 0.7)
    padding: 0
    topPadding: 20
    Material.theme: Material.Light
    Material.foreground: "#212121"

    background: Rectangle {
        color: "white"
        radius: 14
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 14
            color: "white"
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            width: 36
            height: 4
            radius: 2
            color: "#BDBDBD"
        }
    }

    onOpened: if (sheet.openMotion) sheet.enter = sheet.openMotion
    onClosed: if (!sheet.dying) ExampleSkin.closePicker()
    Component.onDestruction: sheet.dying = true
    Component.onCompleted: {
        if (ExampleSkin.pickerOpen) {
            sheet.openMotion = sheet.enter
            sheet.enter = sheet.instantMotion
            sheet.open()
        }
    }
    Connections {
        target: ExampleSkin
        function onPickerChanged() {
            if (ExampleSkin.pickerOpen && !sheet.visible)
                sheet.open()
            else if (!ExampleSkin.pickerOpen && sheet.visible)
                sheet.close()
        }
    }

    ListView {
        id: list
        objectName: "examplePickerList"
        anchors.fill: parent
        clip: true
        model: ExampleSkin.pickerRows
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        delegate: ItemDelegate {
            id: row
            required property int index
            required property exampleServer modelData
            objectName: "examplePickerRow_" + index
            width: ListView.view.width
            height: sheet.rowHeight
            highlighted: modelData.picked
            leftPadding: 16
            rightPadding: 16
            onClicked: ExampleSkin.pick(row.index)

            background: Rectangle {
                color: row.modelData.picked ? "#E1F5FE" : row.down ? "#F5F5F5" : "white"
            }
            contentItem: RowLayout {
                spacing: 14
                Image {
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 48
                    source: row.modelData.flag
                    sourceSize.width: 128
                    sourceSize.height: 96
                    fillMode: Image.PreserveAspectFit
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: row.modelData.title
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: 15
                        color: "#212121"
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: row.modelData.subtitle
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: 13
                        color: "#757575"
                    }
                }
                Image {
                    objectName: "examplePickerMark"
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    sourceSize.width: 48
                    sourceSize.height: 48
                    source: "qrc:/assets/zephyx_vpn_example/icon-"
                            + (row.modelData.showsLock ? "lock" : row.modelData.picked ? "radio-on" : "radio-off") + ".png"
                }
            }
        }
    }
}
