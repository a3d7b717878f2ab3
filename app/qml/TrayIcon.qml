import QtQuick
import Qt.labs.platform as Platform
import Quarnix

// The tray item: icon, tooltip and menu bind to `Tray`, which decides what
// they show and what each entry calls.
Platform.SystemTrayIcon {
    id: trayIcon
    objectName: "trayIcon"
    visible: Tray.available
    icon.source: Tray.iconSource
    tooltip: Tray.tooltip

    onActivated: (reason) => Tray.activated(reason)

    menu: Platform.Menu {
        objectName: "trayMenu"

        Platform.MenuItem {
            objectName: "trayToggle"
            text: Tray.toggleText
            enabled: Tray.toggleEnabled
            onTriggered: Tray.toggle()
        }
        Platform.MenuItem {
            objectName: "trayShow"
            text: Tray.showText
            onTriggered: Tray.showWindow()
        }
        Platform.MenuSeparator {}
        Platform.MenuItem {
            objectName: "trayQuit"
            text: Tray.quitText
            onTriggered: Tray.quit()
        }
    }
}
