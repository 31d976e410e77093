import QtQuick
import TKController

// Running text of the menu pages.
Text {
    font: TKControllerStyle.current.menu.descriptionText.font
    color: TKControllerStyle.current.menu.descriptionText.color
}
