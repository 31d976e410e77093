import QtQuick
import Common

// The plain text of the developer tools.
Text {
    color: "#ffffff"
    font.family: TKStyle.current.text.font.family
    font.pixelSize: 14
}
