import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// Shown while the start data loads ("App Is Starting ..."), or for good when
// loading failed ("App is Loading ...").
Rectangle {
    id: view
    objectName: "startView"
    readonly property bool failed: App.startState === App.Loading
    color: "#FAFAFA"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 32
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "\u27F3"
            font.pixelSize: 100
            color: view.failed ? "#4CAF50" : "#2196F3"
            RotationAnimator on rotation {
                from: 0; to: 360; duration: 1200
                loops: Animation.Infinite
                running: view.visible && !view.failed
            }
        }
        Label {
            objectName: "startText"
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: view.failed ? "App is Loading ..." : "App Is Starting ..."
            font.pixelSize: 24
            color: "#212121"
        }
    }
}
