import QtQuick

// A rectangle whose rounded corners may be kept on one side only: cornerSide names the side
// whose corners stay round; the opposite side's corners are squared.
Item {
    id: root

    enum Direction { None, Down, Left, Up, Right, All }

    property color color: "white"
    property real radius: 0
    property int cornerSide: RoundedRectangle.Direction.None
    // The outline of the whole shape: width 0 (none) and black unless set.
    readonly property alias border: body.border

    readonly property bool rounded: cornerSide !== RoundedRectangle.Direction.None
    readonly property bool oneSide: cornerSide >= RoundedRectangle.Direction.Down
                                    && cornerSide <= RoundedRectangle.Direction.Right
    readonly property bool horizontal: cornerSide === RoundedRectangle.Direction.Left
                                       || cornerSide === RoundedRectangle.Direction.Right

    Rectangle {
        id: body
        anchors.fill: parent
        color: root.color
        radius: root.rounded ? root.radius : 0
        border.width: 0
        border.color: "black"
    }

    // Squares the two corners opposite cornerSide, with the same border on its outer edges.
    Rectangle {
        id: square
        visible: root.oneSide && root.radius > 0
        color: root.color
        border.width: root.border.width
        border.color: root.border.color
        width: root.horizontal ? Math.min(root.width / 2, root.radius + root.border.width) : root.width
        height: root.horizontal ? root.height : Math.min(root.height / 2, root.radius + root.border.width)
        x: root.cornerSide === RoundedRectangle.Direction.Left ? root.width - width : 0
        y: root.cornerSide === RoundedRectangle.Direction.Up ? root.height - height : 0

        // Covers the square's inner edge, where no border line belongs.
        Rectangle {
            color: root.color
            visible: root.border.width > 0
            width: root.horizontal ? root.border.width : parent.width - 2 * root.border.width
            height: root.horizontal ? parent.height - 2 * root.border.width : root.border.width
            x: root.horizontal
               ? (root.cornerSide === RoundedRectangle.Direction.Left ? 0 : parent.width - width)
               : root.border.width
            y: root.horizontal
               ? root.border.width
               : (root.cornerSide === RoundedRectangle.Direction.Up ? 0 : parent.height - height)
        }
    }
}
