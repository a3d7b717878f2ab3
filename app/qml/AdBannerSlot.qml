import QtQuick
import QtQuick.Window
import Quarnix

// The banner of a skin page, centred in the box its skin gives it. Empty
// unless the advertising layer has a banner loaded for this window's
// orientation; on the desktop there is never one, so the box keeps only the
// skin's own gap.
Item {
    id: slot
    // False leaves the box empty whatever is loaded.
    property bool holdsBanner: true

    BannerSlot {
        id: banner
        view: bannerBox
    }

    Rectangle {
        id: bannerBox
        objectName: "adBanner"
        anchors.centerIn: parent
        width: banner.bannerWidth
        height: banner.bannerHeight
        visible: banner.showing && slot.holdsBanner
        color: "green"
        Loader {
            anchors.fill: parent
            active: bannerBox.visible && banner.hasView
            source: banner.viewSource
        }
    }

    function followWindow() {
        if (slot.Window.window)
            banner.surroundingsChanged(slot.Window.width, slot.Window.height)
    }
    Component.onCompleted: followWindow()
    Connections {
        target: slot.Window.window
        function onWidthChanged() { slot.followWindow() }
        function onHeightChanged() { slot.followWindow() }
    }
}
