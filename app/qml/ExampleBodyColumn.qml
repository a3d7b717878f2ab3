pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quarnix

// The body of the ZephyxVpnExample skin: eleven slots from the banner's
// place down to the account line, their content and gaps by tunnel state.
Column {
    id: column
    objectName: "exampleBody"

    required property exampleBody body
    property real unit: 1

    // 1: the banner's place; it holds the banner only where one is shown.
    AdBannerSlot {
        width: column.width
        height: column.body.adHeight
        holdsBanner: column.body.adBanner
    }
    Item { width: 1; height: column.body.gapAfterAd }

    // 3: the connected or exposure text, or the pulsing text while connecting.
    Label {
        objectName: "exampleHeadline"
        textFormat: Text.PlainText
        width: column.width
        visible: !column.body.connecting
        text: column.body.headline
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: "Montserrat"
        font.weight: Font.DemiBold
        font.pixelSize: column.body.headlineSize
    }
    ExamplePulsingText {
        objectName: "exampleHeadline"
        width: column.width
        visible: column.body.connecting
        text: column.body.headline
    }
    Item { width: 1; height: column.body.gapAfterText }

    // 5: the connect button, or the spinner while connecting.
    ExampleConnectButton {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !column.body.connecting
        unit: column.unit
        connected: column.body.connected
        iconSource: column.body.buttonIcon
        onTapped: ExampleSkin.toggleVpn()
    }
    ExampleWaveSpinner {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: column.body.connecting
        onTapped: ExampleSkin.toggleVpn()
    }
    Item { width: 1; height: 50 * column.unit }

    // 7: the selected server.
    ExampleServerRow {
        width: column.width
        unit: column.unit
        icon: column.body.serverIcon
        text: column.body.serverText
        onTapped: ExampleSkin.tapServerRow()
    }
    Item { width: 1; height: column.body.gapAfterServer }

    // 9 and 11: traffic and account lines (a blank, then traffic, while connecting).
    Label {
        textFormat: Text.PlainText
        width: column.width
        visible: column.body.connecting
        text: " "
        font.pixelSize: 12
    }
    ExampleTrafficLine {
        objectName: "exampleTrafficLine"
        width: column.width
        visible: !column.body.connecting
        body: column.body
    }
    Item { width: 1; height: column.body.gapAfterLine }
    Label {
        objectName: "exampleAccountLine"
        textFormat: Text.PlainText
        width: column.width
        visible: !column.body.connecting
        text: column.body.accountLine
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: "Montserrat"
        font.weight: Font.Normal
        font.pixelSize: 15
    }
    ExampleTrafficLine {
        width: column.width
        visible: column.body.connecting
        body: column.body
    }
}
