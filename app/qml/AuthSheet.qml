pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quarnix

// The sign-in sheet: a modal bottom sheet over 55 % of the window, bound to
// one qx::AuthSheet. Sign in, sign up and password reset share the fields;
// the C++ object runs the requests and asks to close when it is done.
Popup {
    id: popup
    objectName: "authSheet"
    property AuthSheetState sheet: null
    readonly property color accent: sheet ? sheet.accentColor : "#3A5160"
    readonly property real heightFraction: 0.55
    // On a wide window the sheet keeps to a column, as the skins do.
    readonly property real maxWidth: 640

    parent: Overlay.overlay
    width: Math.min(parent.width, maxWidth)
    height: Math.max(parent.height * heightFraction, 360)
    x: (parent.width - width) / 2
    y: parent.height - height
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.accent: accent

    background: Rectangle {
        color: "#F2F3F8"
        radius: 10
        // square off the lower corners
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 10; color: parent.color }
    }

    enter: Transition { NumberAnimation { property: "y"; from: popup.parent.height; to: popup.parent.height - popup.height; duration: 250; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "y"; to: popup.parent.height; duration: 200; easing.type: Easing.InCubic } }

    Connections {
        target: popup.sheet
        function onCloseRequested() { popup.close() }
    }

    onClosed: {
        if (sheet)
            DialogHost.sheetDismissed(sheet)
        destroy()
    }

    // The sheet's content: children of a popup go into its content item.
    Item {
        anchors.fill: parent

        Flickable {
            id: flick
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}

            ColumnLayout {
                id: column
                x: 16
                y: 16
                width: flick.width - 32
                spacing: 10

                // grab handle
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: -8
                    width: 36; height: 4; radius: 2
                    color: "#C5C7CF"
                }

                Label {
                    objectName: "authTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.rightMargin: 36
                    text: popup.sheet ? popup.sheet.title : ""
                    color: popup.accent
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    // Long titles (and longer languages) take a second line.
                    wrapMode: Text.WordWrap
                }

                // The form on a light rounded card.
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: form.implicitHeight + 16
                    radius: 14
                    color: "white"
                    border.color: "#E4E6EE"

                    ColumnLayout {
                        id: form
                        x: 14
                        y: 8
                        width: parent.width - 28
                        spacing: 0

                        RowLayout {
                            Layout.fillWidth: true
                            Label { text: "✉️"; font.pixelSize: 18; Layout.alignment: Qt.AlignBottom; Layout.bottomMargin: 14 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                FieldLabel {
                                    objectName: "authEmailLabel"
                                    text: qsTrId("email")
                                }
                                TextField {
                                    objectName: "authEmail"
                                    Layout.fillWidth: true
                                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                    text: popup.sheet ? popup.sheet.email : ""
                                    onTextEdited: popup.sheet.email = text
                                }
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            visible: popup.sheet ? popup.sheet.pinVisible : false
                            Label { text: "🔢"; font.pixelSize: 18; Layout.alignment: Qt.AlignBottom; Layout.bottomMargin: 14 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                // The label and its hint; the hint goes below
                                // when the row is too narrow for both.
                                Flow {
                                    Layout.fillWidth: true
                                    Layout.topMargin: 6
                                    spacing: 6
                                    FieldLabel {
                                        objectName: "authPinLabel"
                                        Layout.topMargin: 0
                                        text: qsTrId("pin_code_in_email")
                                    }
                                    FieldLabel {
                                        objectName: "authPinHint"
                                        Layout.topMargin: 0
                                        text: qsTrId("check_inbox_or_trashbox")
                                        color: "#8A8F9C"
                                        font.italic: true
                                    }
                                }
                                TextField {
                                    objectName: "authPin"
                                    Layout.fillWidth: true
                                    inputMethodHints: Qt.ImhDigitsOnly
                                    text: popup.sheet ? popup.sheet.pin : ""
                                    onTextEdited: popup.sheet.pin = text
                                }
                            }
                            Button {
                                objectName: "authPinButton"
                                Layout.alignment: Qt.AlignBottom
                                implicitWidth: 64
                                implicitHeight: 44
                                flat: true
                                padding: 2
                                font.pixelSize: 11
                                font.capitalization: Font.MixedCase
                                text: popup.sheet ? popup.sheet.pinButtonText : ""
                                Material.foreground: popup.accent
                                background: Rectangle {
                                    radius: 8
                                    color: "transparent"
                                    border.color: popup.accent
                                    border.width: 1.5
                                }
                                onClicked: popup.sheet.requestPin()
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            Label { text: "🔑"; font.pixelSize: 18; Layout.alignment: Qt.AlignBottom; Layout.bottomMargin: 14 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                FieldLabel {
                                    objectName: "authPasswordLabel"
                                    text: popup.sheet ? popup.sheet.passwordLabel : ""
                                }
                                TextField {
                                    objectName: "authPassword"
                                    Layout.fillWidth: true
                                    echoMode: popup.sheet && popup.sheet.showPassword ? TextInput.Normal : TextInput.Password
                                    text: popup.sheet ? popup.sheet.password : ""
                                    onTextEdited: popup.sheet.password = text
                                    onAccepted: popup.sheet.submit()
                                }
                            }
                            ToolButton {
                                objectName: "authEye"
                                Layout.alignment: Qt.AlignBottom
                                text: popup.sheet && popup.sheet.showPassword ? "🙈" : "👁️"
                                font.pixelSize: 18
                                onClicked: popup.sheet.showPassword = !popup.sheet.showPassword
                            }
                        }
                    }
                }

                // The agreement line with its two links.
                RowLayout {
                    Layout.fillWidth: true
                    visible: popup.sheet ? popup.sheet.agreementVisible : false
                    spacing: 0
                    CheckBox {
                        objectName: "authAgree"
                        checked: popup.sheet ? popup.sheet.agreed : true
                        onToggled: popup.sheet.agreed = checked
                    }
                    Label {
                        objectName: "authAgreeText"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        textFormat: Text.StyledText
                        linkColor: popup.accent
                        font.pixelSize: 13
                        text: qsTrId("iagree") + " <a href=\"terms\">" + qsTrId("terms") + "</a> "
                              + qsTrId("and") + " <a href=\"privacy\">" + qsTrId("privacy") + "</a> "
                        onLinkActivated: function(link) {
                            if (link === "terms")
                                popup.sheet.openTerms()
                            else
                                popup.sheet.openPrivacy()
                        }
                        HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
                    }
                }

                Button {
                    id: submitButton
                    objectName: "authSubmit"
                    Layout.alignment: Qt.AlignHCenter
                    // Narrow windows give the text the whole row.
                    Layout.preferredWidth: Math.max(popup.width * 0.8, Math.min(popup.width - 32, 320))
                    Layout.preferredHeight: 44
                    text: popup.sheet ? popup.sheet.submitText : ""
                    font.pixelSize: popup.width < 360 ? 14 : 15
                    font.weight: Font.DemiBold
                    font.capitalization: Font.MixedCase
                    Material.foreground: popup.accent
                    background: Rectangle {
                        radius: height / 2
                        color: submitButton.down ? Qt.lighter(popup.accent, 1.9) : "white"
                        border.color: popup.accent
                        border.width: 3.5
                    }
                    onClicked: popup.sheet.submit()
                }

                // One-tap sign-in with the platform's identity source: the
                // white outlined Apple button, or Google's text button.
                Button {
                    id: identityButton
                    objectName: "authIdentity"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: submitButton.Layout.preferredWidth
                    Layout.preferredHeight: popup.sheet && popup.sheet.appleStyle ? 44 : 36
                    visible: popup.sheet ? popup.sheet.identityVisible : false
                    flat: !(popup.sheet && popup.sheet.appleStyle)
                    text: popup.sheet ? popup.sheet.identityButtonText : ""
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    font.capitalization: Font.MixedCase
                    Material.foreground: popup.sheet && popup.sheet.appleStyle ? "black" : popup.accent
                    background: Rectangle {
                        visible: popup.sheet ? popup.sheet.appleStyle : false
                        radius: 30
                        color: identityButton.down ? "#EEEEEE" : "white"
                        border.color: "black"
                        border.width: 1
                    }
                    contentItem: Item {
                        // The button's text is not translated: the mark stays before it.
                        Row {
                            anchors.centerIn: parent
                            LayoutMirroring.enabled: false
                            spacing: popup.sheet && popup.sheet.appleStyle ? 6 : 0
                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: popup.sheet ? popup.sheet.appleStyle : false
                                width: visible ? 18 : 0
                                height: 18
                                source: "qrc:/assets/apple-mark.png"
                                sourceSize.width: 36
                                sourceSize.height: 36
                            }
                            Label {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: identityButton.text
                                font: identityButton.font
                                color: popup.sheet && popup.sheet.appleStyle ? "black" : popup.accent
                            }
                        }
                    }
                    onClicked: popup.sheet.identitySignIn()
                }

                // Status line: a thin divider while there is nothing to say.
                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    visible: !popup.sheet || popup.sheet.statusText.length === 0
                    height: 1
                    color: "#D5D7DF"
                }
                Label {
                    objectName: "authStatus"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: popup.sheet ? popup.sheet.statusText.length > 0 : false
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: popup.sheet ? popup.sheet.statusText : ""
                    color: "#3A3F4B"
                    font.pixelSize: 13
                }

                // Mode switch row.
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        textFormat: Text.PlainText
                        height: 36
                        verticalAlignment: Text.AlignVCenter
                        text: qsTrId("tap_to_switch")
                        color: "grey"
                        font.pixelSize: 13
                    }
                    Repeater {
                        model: [AuthSheetState.SignIn, AuthSheetState.SignUp, AuthSheetState.ResetPassword]
                        Button {
                            required property int modelData
                            objectName: "authMode" + modelData
                            visible: popup.sheet ? popup.sheet.authMode !== modelData : false
                            height: 36
                            flat: true
                            font.pixelSize: 12
                            text: popup.sheet ? " [ " + popup.sheet.modeTitles[modelData] + " ] " : ""
                            Material.foreground: popup.accent
                            background: Rectangle {
                                radius: 8
                                color: "transparent"
                                border.color: popup.accent
                                border.width: 1
                            }
                            onClicked: popup.sheet.authMode = modelData
                        }
                    }
                }
            }
        }

        BusyIndicator {
            objectName: "authBusy"
            anchors.centerIn: parent
            width: 50
            height: 50
            running: popup.sheet ? popup.sheet.isBusy : false
            visible: running
            Material.accent: popup.accent
        }

        RoundButton {
            objectName: "authClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: 40
            height: 40
            text: "✕"
            font.pixelSize: 16
            onClicked: popup.sheet ? popup.sheet.close() : popup.close()
        }
    }

    // A field's name above it, shown whatever the field holds: Qt 6.4's
    // placeholder text goes away with the first character.
    component FieldLabel: Label {
        Layout.topMargin: 6
        textFormat: Text.PlainText
        color: "#5F6472"
        font.pixelSize: 12
    }
}
