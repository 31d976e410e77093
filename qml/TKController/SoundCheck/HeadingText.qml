import QtQuick
import TKController

// A heading of the wizard, wrapped to its width.
Text {
    font: TKControllerStyle.current.soundCheck.headingText.font
    color: TKControllerStyle.current.soundCheck.headingText.color
    wrapMode: Text.Wrap
}
