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

    // Rings from just inside the card's outline out to the blur's reach,
    // fainter outwards. Only rings: the card hides what lies under it, and
    // filled layers would be blended over its whole area at every frame.
    Repeater {
        model: shadow.steps
        Rectangle {
            required property int index
            readonly property real band: shadow.blur / shadow.steps
            readonly property real outer: -shadow.blur / 4 + band * (index + 1)
            x: -outer
            y: -outer
            width: shadow.width + 2 * outer
            height: shadow.height + 2 * outer
            radius: Math.max(0, shadow.radius + outer)
            color: "transparent"
            // The innermost ring reaches under the card far enough to fill
            // the strip its offset uncovers.
            border.width: index > 0 ? band
                                    : band + shadow.blur / 4 + Math.max(Math.abs(shadow.offsetX), Math.abs(shadow.offsetY))
            border.color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b,
                                  Math.min(1, shadow.color.a * 1.6 * (shadow.steps - index) / shadow.steps))
        }
    }
}
