import QtQuick
import TKController

// A heading over a group of rows.
Text {
    font: TKControllerStyle.current.menu.sectionText.font
    color: TKControllerStyle.current.menu.sectionText.color
}
