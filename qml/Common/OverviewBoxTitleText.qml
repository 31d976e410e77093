import QtQuick
import TKController

// A text in the style's texts.overviewBoxTitle look.
Text {
    property TextStyle textStyle: TKControllerStyle.current.texts.overviewBoxTitle

    font: textStyle.font
    color: textStyle.color

}
