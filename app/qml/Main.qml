import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quarnix
// The home's views use these modules. A module's plugin is set up on this
// thread: met while the window compiles, it is set up at once; met later,
// on the loader thread, it waits until this thread blocks on a view.
// qmllint disable unused-imports
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Window
// qmllint enable unused-imports

// MyApp: the root view. Shows the start view until the start data is loaded,
// then the root content, rebuilt at every notification of the model.
// Dialogs and sheets live in `overlayLayer`, above the rebuilt content.
ApplicationWindow {
    id: root
    objectName: "rootWindow"
    title: App.title
    width: 400
    height: 800
    visible: false
    // Opaque: a translucent window colour asks for a surface with alpha,
    // which the X server then blends into the screen at every update.
    color: App.themeDark ? "#121212" : "#FAFAFA"

    readonly property bool ready: App.startState === App.Ready
    // The height of the home skin's bottom bar: the floating bars keep above it.
    property real bottomBarHeight: 0

    // Right-to-left languages mirror every layout, dialogs included.
    LayoutMirroring.enabled: App.rightToLeft
    LayoutMirroring.childrenInherit: true

    Material.theme: App.themeDark ? Material.Dark : Material.Light
    Material.primary: App.primaryColor
    Material.accent: "#2633C5"

    onWidthChanged: App.setWindowPixels(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio)
    onHeightChanged: App.setWindowPixels(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio)

    // The start view is made only if the start data takes a while: mostly
    // the home is ready before the first frame, and nobody would see it, nor
    // should its QML hold up the home's on the loader thread.
    Loader {
        anchors.fill: parent
        active: !root.ready && startViewDue.elapsed
        asynchronous: true
        source: "StartView.qml"

        Timer {
            id: startViewDue
            property bool elapsed: false
            interval: 150
            running: !root.ready
            onTriggered: elapsed = true
        }
    }

    // The root content; `App.generation` changes at every notification and
    // makes the loader build the home content anew.
    Loader {
        id: content
        objectName: "rootContent"
        anchors.fill: parent
        active: root.ready
        property int builtGeneration: -1
        sourceComponent: homeComponent
        Connections {
            target: App
            function onGenerationChanged() {
                content.active = false
                content.active = root.ready
            }
        }
        onLoaded: {
            builtGeneration = App.generation
            App.rootContentBuilt()
        }
    }

    Component {
        id: homeComponent
        Loader {
            source: App.homeSkin.length > 0 ? App.homeSkin + ".qml" : ""
        }
    }

    Item {
        id: overlayLayer
        objectName: "overlayLayer"
        anchors.fill: parent
        z: 100

        DialogLayer { bottomClearance: root.bottomBarHeight }
    }
}
