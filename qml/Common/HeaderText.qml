import QtQuick
import TKController

// A text in the style's modal.header.text look.
Text {
    property TextStyle textStyle: TKControllerStyle.current.modal.header.text

    font: textStyle.font
    color: textStyle.color
    wrapMode: Text.Wrap
}
