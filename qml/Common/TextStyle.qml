import QtQuick

// One text look: a font and a colour.
QtObject {
    property font font
    property color color
}
