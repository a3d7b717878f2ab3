import QtQuick
import QtQuick.Controls

// A label for texts that come from the service or stay in English. Each line
// is a first-strong isolate (U+2068 … U+2069): inside a right-to-left layout
// an English line keeps its own direction, so its full stop or colon stays at
// its end, and an Arabic line keeps its own.
Label {
    textFormat: Text.PlainText
    // The text as it came, without the isolates.
    property string plainText

    text: plainText.split("\n").map(line => line.length > 0 ? "\u2068" + line + "\u2069" : line).join("\n")
}
