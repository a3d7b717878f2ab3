pragma ComponentBehavior: Bound
import QtQuick

// A soft shadow under a rounded card, placed before the card as its sibling:
// a few rounded rectangles, each a little larger and fainter than the one
// before. A blurred layer (DropShadow) looks alike but builds and compiles
// its shader whenever it is created, which costs every rebuilt page a good
// part of its start.
Item {
    id: shadow
    required property Item target
    // The card's corner radius, the shadow's offset, its blur and colour.
    property real radius: 8
    property real offsetX: 1
    property real offsetY: 2
    property real blur: 10
    property color color: Qt.rgba(0, 0, 0, 0.2)

    readonly property int steps: 5

    x: target.x + offsetX
    y: target.y + offsetY
    width: target.width
    height: target.height
    visible: target.visible
    opacity: target.opacity

    Repeater {
        model: shadow.steps
        Rectangle {
            required property int index
            // From the card's own outline out to the blur's reach.
            readonly property real grow: shadow.blur * (index + 0.5) / shadow.steps - shadow.blur / 4
            x: -grow
            y: -grow
            width: shadow.width + 2 * grow
            height: shadow.height + 2 * grow
            radius: Math.max(0, shadow.radius + grow)
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a * 1.6 / shadow.steps)
        }
    }
}
