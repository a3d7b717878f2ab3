import QtQuick

// The soft edge under an app bar, drawn as a still gradient. The style's own
// elevation shadow is an effect that is drawn again with every frame of the
// window, which at rest costs more than anything else on the page.
Rectangle {
    anchors.top: parent.bottom
    anchors.left: parent.left
    anchors.right: parent.right
    height: 4
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.10) }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
    }
}
