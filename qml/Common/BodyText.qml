import QtQuick
import TKController

// A text in the style's modal.body.text look.
Text {
    property TextStyle textStyle: TKControllerStyle.current.modal.body.text

    font: textStyle.font
    color: textStyle.color
    wrapMode: Text.Wrap
}
