import QtQuick
import TKController

// A text in the style's texts.parameterControl look.
Text {
    property TextStyle textStyle: TKControllerStyle.current.texts.parameterControl

    font: textStyle.font
    color: textStyle.color
    textFormat: Text.PlainText
}
